// Firefox for the page's tests, driven through WebDriver BiDi by
// puppeteer-core, headless and with no network: a line of JSON in on
// standard input, a line of JSON out, as selenium's calls are.
//
//   node driver.mjs FIREFOX
//
// In: {get: URL}, or {script, args, async}: a function body that reads
// arguments and returns a value, or (async) calls its last argument with
// it. Out: {value} or {error}.
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: process.argv[2],
  headless: true,
  defaultViewport: { width: 1400, height: 1000 },
});
const page = await browser.newPage();

async function answer(request) {
  if (request.get !== undefined) {
    await page.goto(request.get);
    return null;
  }
  return page.evaluate((script, args, async) => {
    const run = new Function(script);
    return async ? new Promise((resolve) => run.apply(null, [...args, resolve])) : run.apply(null, args);
  }, request.script, request.args, !!request.async);
}

for await (const line of readline.createInterface({ input: process.stdin })) {
  let reply;
  try {
    const value = await answer(JSON.parse(line));
    reply = { value: value === undefined ? null : value };
  } catch (why) {
    reply = { error: String((why && why.message) || why) };
  }
  process.stdout.write(`${JSON.stringify(reply)}\n`);
}
await browser.close();
