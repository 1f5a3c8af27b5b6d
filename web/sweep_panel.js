// The sweep panel: the command line's own sweep, run in a worker
// (sweep_worker.js) so that the page answers throughout; its progress, a way
// to stop it, its chart and its rows as CSV and JSON lines from one run.
// Each sweep has a fresh worker, let go when it ends, and with it all the
// memory the sweep took; the rows of a sweep, kept by the browser for their
// download, are let go when the next sweep replaces them.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const page = window.varlockPage;

  const kCollectorNudgeBytes = 256 << 20;
  $('x-range').value = '100:200:10';

  page.sweepsDone = 0;     // sweeps ended, shown or refused or stopped, for tests
  page.sweepRunning = false;

  function quoted(argument) {
    return /^[A-Za-z0-9_=:.,*+\/-]+$/.test(argument) ? argument : `'${argument.replace(/'/g, `'\\''`)}'`;
  }

  // What the panel asks for: the design values and ranges, the results to
  // draw, and the command that gives the same; or why it cannot be asked.
  function sweepRequest() {
    // The design on the screen, as its link holds it.
    if (!page.link) {
      return { refusal: 'No design on the screen to sweep: type one in, open a design file or ' +
                        'follow a link.' };
    }
    const design = page.link.split('&');
    const secondRange = $('y-range').value.trim();
    if (!$('y-letter').value && secondRange) {
      return { refusal: `The second range ${secondRange} has no value to step: choose its value ` +
                        'beside it, or clear the range.' };
    }
    const stepped = [`${$('x-letter').value}=${$('x-range').value.trim()}`];
    if ($('y-letter').value) stepped.push(`${$('y-letter').value}=${secondRange}`);
    const steppedLetters = stepped.map((pair) => pair[0]);
    const values = [...design.filter((pair) => !steppedLetters.includes(pair[0])), ...stepped];
    const keys = [...document.querySelectorAll('#chart-keys input:checked')].map((box) => box.value);
    const chart = keys.length ? ['--plot', 'chart.svg', '--y', keys.join(',')] : [];
    const command = ['varlock', 'sweep', ...values, ...chart, '--format', 'csv'].map(quoted).join(' ');
    return { values, keys, command };
  }

  // The worker's script: the module's, as the page holds it, then the
  // worker's own. A page opened from disk can start a worker only from a
  // URL of its own making.
  const workerUrl = URL.createObjectURL(new Blob(
    [$('varlock_page').textContent, '\n', $('sweep_worker').textContent], { type: 'text/javascript' }));
  const compiled = WebAssembly.compile(page.wasmBinary);

  function newWorker() {
    return compiled.then((module) => new Promise((resolve, reject) => {
      const worker = new Worker(workerUrl);
      const failed = (why) => {
        worker.terminate();
        reject(new Error(why));
      };
      worker.onmessage = (event) => {
        if (event.data.ready) resolve({ worker, plottables: event.data.ready });
        else if (event.data.failed) failed(event.data.failed);
      };
      worker.onerror = (event) => {
        event.preventDefault();
        failed(event.message || 'its worker did not start');
      };
      worker.postMessage({ module });
    }));
  }

  // The worker for the next sweep is started as soon as the last has ended.
  function prepare() {
    idle = newWorker();
    idle.catch(cannotStart);
    return idle;
  }

  let idle = null;     // the worker for the next sweep, once started
  let running = null;  // the sweep under way: {worker, designs, rows}
  let shown = [];      // the object URLs of the downloads on show
  let shownCommand = '';  // the command that gives the chart and rows on show

  // Why the panel has no worker to sweep with.
  function cannotStart(why) {
    message(`The sweep panel could not start: ${why && why.message || why}`);
  }

  function message(text) {
    $('sweep-message').textContent = text;
  }

  function counted(number) {
    return Math.round(number).toLocaleString('en');
  }

  function showProgress() {
    const { rows, designs } = running;
    $('sweep-bar').value = designs ? rows / designs : 0;
    $('sweep-count').textContent = `${counted(rows)} of ${counted(designs)} designs`;
  }

  function setRunning(on) {
    page.sweepRunning = on;
    $('run-sweep').hidden = on;
    $('stop-sweep').hidden = !on;
    $('sweep-progress').hidden = !on;
  }

  // The sweep has ended one way or another: its worker goes, with its
  // memory, and a fresh one is made ready for the next.
  function ended() {
    running.worker.terminate();
    running = null;
    setRunning(false);
    // What is on show stays, with the command that gives it.
    $('command-line').textContent = shownCommand;
    prepare();
    page.sweepsDone += 1;
  }

  // The browser keeps a Blob's bytes until the last page object of it is
  // collected, and the collector, which sees only a small object, may not
  // come for a long while. A short-lived buffer it does count calls it.
  function releaseOld() {
    for (const url of shown) URL.revokeObjectURL(url);
    shown = [];
    page.sweep = null;
    void new ArrayBuffer(kCollectorNudgeBytes);
  }

  function show(done, command) {
    releaseOld();
    shownCommand = command;
    // Inline in HTML, the chart goes without its XML declaration.
    $('chart').innerHTML = done.svg.replace(/^<\?xml[^>]*>\s*/, '');
    const offered = [['csv', done.csv, 'sweep.csv'], ['json', done.json, 'sweep.jsonl']];
    for (const [id, rows, name] of offered) {
      const link = $(id);
      link.removeAttribute('href');
      if (!rows) continue;
      link.href = URL.createObjectURL(rows);
      link.download = name;
      shown.push(link.href);
    }
    $('sweep-downloads').hidden = !done.csv;
    page.sweep = { csv: done.csv, json: done.json, svg: done.svg, rows: done.rows };
    page.term.focus();  // the keys go on to the program, not to the Sweep button
  }

  function run(worker, request) {
    running = { worker, designs: 0, rows: 0 };
    setRunning(true);
    showProgress();
    worker.onmessage = (event) => {
      const data = event.data;
      if (data.started) {
        running.designs = data.started.designs;
        if (!data.started.withRows) {
          message(`The rows of ${counted(data.started.designs)} designs are more than the page ` +
                  'keeps for a download: it draws their chart alone. The command above writes them.');
        }
        showProgress();
      } else if (data.progress !== undefined) {
        running.rows = data.progress;
        showProgress();
      } else if (data.done) {
        if (data.done.status === 0) show(data.done, request.command);
        else message(data.done.error);
        ended();
      } else if (data.failed) {
        message(`The sweep failed: ${data.failed}`);
        ended();
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      // Most likely the worker ran out of memory.
      message(`The sweep failed: ${event.message || 'its worker stopped'}`);
      ended();
    };
    worker.postMessage({ sweep: { values: request.values, keys: request.keys } });
  }

  $('sweep-form').addEventListener('submit', (event) => {
    event.preventDefault();
    if (running || !idle) return;
    const request = sweepRequest();
    if (request.refusal) {
      message(request.refusal);
      page.sweepsDone += 1;
      return;
    }
    $('command-line').textContent = request.command;
    message('');
    const next = idle;
    idle = null;
    next.then(({ worker }) => run(worker, request), (why) => {
      cannotStart(why);  // and a worker is tried again for the next
      $('command-line').textContent = shownCommand;
      prepare();
      page.sweepsDone += 1;
    });
  });

  $('stop-sweep').addEventListener('click', () => {
    if (!running) return;
    message(`Stopped after ${counted(running.rows)} of ${counted(running.designs)} designs; ` +
            'the chart and rows before it are kept.');
    ended();
  });

  // The results a chart can draw, by their names, from the command line's own list.
  prepare().then(({ plottables }) => {
    for (const line of plottables.split('\n').filter(Boolean)) {
      const [key, name, unit] = line.split('\t');
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.value = key;
      box.checked = key === 'bandwidth_kHz';
      label.title = key;
      label.append(box, ` ${name}${unit ? ` (${unit})` : ''}`);
      $('chart-keys').append(label);
    }
    $('run-sweep').disabled = false;
    page.commandLineReady = true;
  }, () => {});  // said by prepare
})();
