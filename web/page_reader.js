// The screen for screen readers, which the widget's rows are hidden from:
// its text, row by row, in a region they can read at leisure, and, after a
// key that moves the program on, the rows it changed said aloud (the results
// after a value, the next prompt, a new page). Typing on one row is left to
// the reader's own echo of the keys.
'use strict';
(function () {
  const page = window.varlockPage;
  const term = page.term;
  const reading = document.getElementById('screen-reading');
  const news = document.getElementById('screen-news');
  let rows = [];
  let cursorRow = -1;

  function screenRows() {
    const buffer = term.buffer.active;
    const shown = [];
    for (let y = 0; y < term.rows; ++y) {
      shown.push(buffer.getLine(buffer.viewportY + y).translateToString(true));
    }
    return shown;
  }

  term.onWriteParsed(() => {
    const shown = screenRows();
    const row = term.buffer.active.cursorY;
    const changed = shown.map((text, y) => (text !== rows[y] ? y : -1)).filter((y) => y >= 0);
    const typing = changed.length === 1 && changed[0] === row && row === cursorRow;
    if (changed.length && !typing) {
      news.textContent = changed.map((y) => shown[y].trim()).filter(Boolean).join('\n');
    }
    if (changed.length) reading.textContent = shown.join('\n');
    rows = shown;
    cursorRow = row;
  });
})();
