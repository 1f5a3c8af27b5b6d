// The page around the program: the terminal widget and the keyboard, design
// files and links. Each run of the program is a fresh instance of the
// module; the sweep panel (sweep_panel.js) runs one in a worker of its own.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);

  // The text-mode colours in the order of ANSI's sixteen, as a VGA shows them.
  const theme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  const term = new Terminal({
    cols: 80, rows: 25, scrollback: 0, theme, fontSize: 16, cursorBlink: true,
    fontFamily: 'DejaVu Sans Mono, Menlo, Consolas, monospace', drawBoldTextInBrightColors: false,
  });
  term.open($('screen'));

  const page = {
    term,
    painted: 0,        // screens shown so far, for tests and benchmarks
    ended: null,       // how the last run ended: {status, message, saved}
    keyTimes: [],      // from each key's event to its screen in the widget, in milliseconds
    firstScreen: 0,    // from navigation to the first screen in the widget, in milliseconds
    link: '',
  };
  window.varlockPage = page;

  // The terminal is 80 x 25 whatever the window: its font sized to fit, never
  // reflowed. Whole font sizes keep the rows whole pixels high, without seams.
  function fit() {
    const element = $('screen');
    const room = Math.min($('screen-frame').clientWidth / element.offsetWidth,
                          (window.innerHeight * 0.85) / element.offsetHeight);
    const size = Math.max(8, Math.min(40, Math.floor(term.options.fontSize * room)));
    if (size !== term.options.fontSize) term.options.fontSize = size;
  }
  window.addEventListener('resize', fit);

  // The program's WebAssembly, from the string of its bytes in the page.
  const wasmBinary = new Uint8Array(VarlockWasm.length);
  for (let i = 0; i < VarlockWasm.length; ++i) wasmBinary[i] = VarlockWasm.charCodeAt(i);
  page.wasmBinary = wasmBinary;  // for the sweep panel's worker too

  let active = null;   // the run the keyboard goes to
  let pendingKey = 0;  // when the key being answered happened

  function startRun(args, file) {
    const run = { keys: [], waiter: null, shown: false, instance: null };
    let previous = active;  // goes on if this run is refused before its first screen
    VarlockModule({
      wasmBinary,
      print: () => {},
      printErr: (text) => console.warn(text),
      showScreen(text) {
        if (!run.shown) {
          run.shown = true;
          active = run;
          previous = null;  // the run it replaces is let go, its memory with it
          $('ended').hidden = true;
          $('message').textContent = '';
        }
        term.write(text, () => {
          if (!page.painted) page.firstScreen = performance.now();
          page.painted += 1;
          if (pendingKey) {
            page.keyTimes.push(performance.now() - pendingKey);
            pendingKey = 0;
          }
        });
      },
      nextKey() {
        return new Promise((resolve) => {
          if (run.keys.length) resolve(run.keys.shift());
          else run.waiter = resolve;
        });
      },
      designShown(link) {
        page.link = link;
        history.replaceState(null, '', '#' + link);
      },
      programEnded(status, message, saved) {
        page.ended = { status, message, saved };
        $('message').textContent = message;
        // A file or link refused before the program started: the run before goes on.
        if (!run.shown) {
          active = previous;
          if (!active) $('ended').hidden = false;
          return;
        }
        if (active === run) active = null;
        $('ended').hidden = false;
        const download = $('download');
        download.hidden = !saved;
        if (saved) {
          download.href = URL.createObjectURL(new Blob([saved], { type: 'text/plain' }));
          download.download = file ? file.name : 'design.toml';
          download.textContent = `Download ${download.download}`;
        }
      },
    }).then((instance) => {
      run.instance = instance;
      if (file) {
        // In a folder of its own under its own name, so that messages name it
        // as `varlock NAME` names it.
        instance.FS.mkdir('/designs');
        instance.FS.chdir('/designs');
        const name = file.name.replace(/\//g, '_');
        instance.FS.writeFile(name, file.bytes);
        instance.FS.chmod(name, 0o644);  // the file system's umask may leave it mode 0
        args = ['--file', name];
      }
      instance.callMain(args);
    });
  }

  // A key as the terminal program reads it: its character, 0 for a key
  // without one (arrows, function keys), nothing for a modifier alone.
  function characterOf(event) {
    const named = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
    if (event.key in named) return named[event.key];
    if ([...event.key].length === 1) {
      const code = event.key.codePointAt(0);
      if (event.ctrlKey && !event.altKey && /^[a-z]$/i.test(event.key)) {
        return event.key.toUpperCase().charCodeAt(0) - 64;
      }
      return event.ctrlKey || event.metaKey ? null : code;
    }
    if (['Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'NumLock', 'AltGraph', 'Dead',
         'Process', 'Unidentified', 'Compose'].includes(event.key)) {
      return null;
    }
    return 0;
  }

  term.attachCustomKeyEventHandler((event) => {
    if (event.type !== 'keydown') return false;
    const key = characterOf(event);
    if (key === null) return false;
    event.preventDefault();
    if (!active) return false;
    pendingKey = event.timeStamp;
    if (active.waiter) {
      const waiter = active.waiter;
      active.waiter = null;
      waiter(key);
    } else {
      active.keys.push(key);
    }
    return false;
  });

  function openFile(chosen) {
    if (!chosen) return;
    // As bytes: a file that is not UTF-8 is refused as the terminal program refuses it.
    chosen.arrayBuffer().then((bytes) => startRun([], { name: chosen.name, bytes: new Uint8Array(bytes) }));
  }
  $('file').addEventListener('change', (event) => {
    openFile(event.target.files[0]);
    event.target.value = '';
    term.focus();
  });
  const side = $('screen');
  side.addEventListener('dragover', (event) => {
    event.preventDefault();
    side.classList.add('dropping');
  });
  side.addEventListener('dragleave', () => side.classList.remove('dropping'));
  side.addEventListener('drop', (event) => {
    event.preventDefault();
    side.classList.remove('dropping');
    openFile(event.dataTransfer.files[0]);
    term.focus();
  });
  $('again').addEventListener('click', () => {
    startRun([]);
    term.focus();
  });

  // A link pasted over the page's own address starts on its design.
  // The link as typed where it is not valid percent-encoding; the program says why.
  function linkOfAddress() {
    const link = location.hash.slice(1);
    try {
      return decodeURIComponent(link);
    } catch (malformed) {
      return link;
    }
  }
  window.addEventListener('hashchange', () => {
    const link = linkOfAddress();
    if (link && link !== page.link) startRun(['--link', link]);
  });

  fit();
  term.focus();
  const link = linkOfAddress();
  startRun(link ? ['--link', link] : []);
})();
