// Opens the pages of a pedchart run in headless Chromium and checks them as a reader
// sees them: the chart rows keep their columns in a monospace font, a continuation
// link lands on position 1 of its chart, a reference link and index links land on
// their anchors, and the first chart is saved as a screenshot.
//   node chart_check.mjs PAGES_FOLDER CHROMIUM SCREENSHOT.png
// Prints one "ok"/"not ok" line per check and ends with status 1 if any failed.
import { mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [pagesDir, chromiumPath, screenshotPath] = process.argv.slice(2).map((a) => resolve(a));
const CHART_ROWS = 108;
let passed = 0;
let failed = 0;

function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok - ${what}`);
  } else {
    failed++;
    console.log(`not ok - ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

const pageUrl = (name) => pathToFileURL(join(pagesDir, name)).href;
const pad = (n, width) => String(n).padStart(width, '0');

// Every character of the chart's <pre> with its visible column and its box, row by row.
// The anchors and links of a row take no columns of their own.
function measureRows(maxRows) {
  const pre = document.querySelector('pre');
  const walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
  const rows = [{ text: '', boxes: [] }];
  const range = document.createRange();
  for (let node = walker.nextNode(); node && rows.length <= maxRows; node = walker.nextNode()) {
    for (let i = 0; i < node.data.length && rows.length <= maxRows; i++) {
      const ch = node.data[i];
      if (ch === '\n') {
        rows.push({ text: '', boxes: [] });
        continue;
      }
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const box = range.getBoundingClientRect();
      const row = rows[rows.length - 1];
      row.text += ch;
      row.boxes.push({ x: box.left, y: box.top, width: box.width });
    }
  }
  return rows.slice(0, maxRows);
}

// The row of the <pre> in which an element stands, counted from 0.
function rowOfElement(selector) {
  const element = document.querySelector(selector);
  if (!element) return -1;
  const range = document.createRange();
  range.setStart(document.querySelector('pre'), 0);
  range.setEndBefore(element);
  return range.toString().split('\n').length - 1;
}

// Where the anchor of a position is after landing on it, and whether the page could
// have been scrolled further.
function anchorPlacement(name) {
  const anchors = document.getElementsByName(name);
  if (anchors.length !== 1) return { count: anchors.length };
  const top = anchors[0].getBoundingClientRect().top;
  const maxScroll = document.scrollingElement.scrollHeight - window.innerHeight;
  return { count: 1, top, scrollY: window.scrollY, maxScroll, viewport: window.innerHeight };
}

async function checkColumns(page, what) {
  const rows = await page.evaluate(measureRows, CHART_ROWS + 1);
  const after = rows.pop()?.text ?? '';
  const complete = rows.length === CHART_ROWS && after.startsWith('\f');
  const detail = `${rows.length} rows, then ${JSON.stringify(after.slice(0, 20))}`;
  if (!check(complete, `${what}: the chart has ${CHART_ROWS} rows and a form feed`, detail)) return rows;
  const family = await page.evaluate(() => getComputedStyle(document.querySelector('pre')).fontFamily);
  check(/monospace/.test(family), `${what}: the chart's font falls back to monospace`, family);

  // The width of a column, from the leftmost character and the one farthest right.
  const cells = rows.flatMap((row) => row.boxes.map((b, c) => ({ ...b, c })));
  const left = Math.min(...cells.map((b) => b.x));
  const far = cells.reduce((a, b) => (b.c > a.c ? b : a));
  const cell = (far.x - left) / far.c;
  let worst = { off: 0 };
  rows.forEach((row, r) =>
    row.boxes.forEach((b, c) => {
      const off = Math.abs(b.x - (left + c * cell));
      if (off > worst.off) worst = { off, r, c, ch: row.text[c] };
      const width = Math.abs(b.width - cell);
      if (width > worst.off) worst = { off: width, r, c, ch: row.text[c], width: b.width };
    }),
  );
  check(
    worst.off < 0.5,
    `${what}: every character of every row stands at its column (cell ${cell.toFixed(2)}px)`,
    JSON.stringify(worst),
  );

  // The descent line of position 1: "|" in column 2 of rows 24 to 83, except its block.
  const line = [];
  for (let r = 24; r <= 83; r++) if (r < 51 || r > 57) line.push(r);
  const bars = line.map((r) => rows[r].text[2]);
  const xs = line.map((r) => rows[r].boxes[2]?.x ?? NaN);
  check(
    bars.every((ch) => ch === '|') && Math.max(...xs) - Math.min(...xs) < 0.5,
    `${what}: the "|" of the subject's descent line stand one above the other`,
    `chars ${bars.join('')} x from ${Math.min(...xs)} to ${Math.max(...xs)}`,
  );
  return rows;
}

async function checkLanding(page, href, what) {
  const [file, hash] = href.split('#');
  await page.waitForURL((url) => url.href.endsWith(`/${file}#${hash}`));
  // The scroll to the anchor may follow the load event by a moment.
  const atTop = (name) => Math.abs(document.getElementsByName(name)[0]?.getBoundingClientRect().top) <= 2;
  await page.waitForFunction(atTop, hash, { timeout: 3000 }).catch(() => {});
  const placement = await page.evaluate(anchorPlacement, hash);
  if (!check(placement.count === 1, `${what}: ${file} has one anchor ${hash}`, `${placement.count}`)) return false;
  const atEnd = placement.scrollY >= placement.maxScroll - 1 && placement.top >= 0;
  const scrolledToIt = Math.abs(placement.top) <= 2 || atEnd;
  return check(
    scrolledToIt && placement.top < placement.viewport,
    `${what}: the window shows the anchor at its top`,
    JSON.stringify(placement),
  );
}

// The text of the row below an anchor: the name row of that position.
async function nameRowBelow(page, anchor) {
  const rows = await page.evaluate(measureRows, CHART_ROWS);
  const anchorRow = await page.evaluate(rowOfElement, `a[name="${anchor}"]`);
  return anchorRow >= 0 && anchorRow + 1 < rows.length ? rows[anchorRow + 1].text : '';
}

async function clickAndLand(page, link, what) {
  const href = await link.getAttribute('href');
  await link.click();
  return (await checkLanding(page, href, what)) ? href : null;
}

async function checkContinuation(page) {
  await page.goto(pageUrl('ped_001.html'));
  const link = page.locator('pre a[href*="#p01n01"]', { hasText: '->' }).first();
  if (!check((await link.count()) === 1, 'chart 1 has a continuation link')) return;
  const name = (await link.textContent()).replace(/ ->$/, '');
  const href = await clickAndLand(page, link, 'continuation link');
  if (!href) return;
  check(href === 'ped_002.html#p01n01', 'the first continuation link of chart 1 names position 1 of chart 2', href);
  const row = await nameRowBelow(page, 'p01n01');
  check(
    row.slice(2).trimEnd() === name.slice(0, 36),
    'position 1 of the continuation chart is the person of the link',
    `${JSON.stringify(row)} for ${JSON.stringify(name)}`,
  );
  await checkColumns(page, 'continuation chart');
}

async function checkReference(page) {
  const charts = readdirSync(pagesDir).filter((f) => /^ped_\d{3,}\.html$/.test(f)).sort();
  for (const chart of charts) {
    await page.goto(pageUrl(chart));
    const link = page.locator('pre a', { hasText: /^as no\. \d+ on chart no\. \d+$/ }).first();
    if ((await link.count()) === 0) continue;
    const linkText = await link.textContent();
    const [, position, number] = linkText.match(/^as no\. (\d+) on chart no\. (\d+)$/);
    const expected = `ped_${pad(number, 3)}.html#p01n${pad(position, 2)}`;
    check((await link.getAttribute('href')) === expected, `the reference link on ${chart} names ${expected}`);
    // The reference block's name stands three rows above its link, six columns left.
    const rows = await page.evaluate(measureRows, CHART_ROWS);
    const linkRow = rows.findIndex((row) => row.text.includes(linkText));
    const column = rows[linkRow].text.indexOf(linkText);
    const name = rows[linkRow - 3].text.slice(column - 6).trim();
    if (!(await clickAndLand(page, link, `reference link on ${chart}`))) return;
    const row = await nameRowBelow(page, `p01n${pad(position, 2)}`);
    const same = name.length > 0 && row.includes(name);
    check(same, 'the reference lands on the same person', `${JSON.stringify(row)} for ${JSON.stringify(name)}`);
    return;
  }
  check(false, 'some chart of the run has a reference link');
}

async function checkIndex(page) {
  await page.goto(pageUrl('ped_ndx.html'));
  const links = page.locator('pre a');
  const count = await links.count();
  if (!check(count > 0, 'the index page has links', `${count}`)) return;
  const hrefs = await links.evaluateAll((all) => all.map((a) => a.getAttribute('href')));
  const first = hrefs.indexOf('ped_001.html#p01n01');
  const later = hrefs.findIndex((h) => /^ped_(?!001)\d{3}\.html#p01n(?!01)\d\d$/.test(h));
  check(first >= 0, 'the index links the youngest person to position 1 of chart 1');
  check(later >= 0, 'the index links someone to a later chart');
  for (const i of [first, later].filter((i) => i >= 0)) {
    await page.goto(pageUrl('ped_ndx.html'));
    const link = links.nth(i);
    const words = (await link.textContent()).split(/[ ,]+/).filter((w) => w && w !== '_____');
    const href = await clickAndLand(page, link, `index link ${hrefs[i]}`);
    if (!href) continue;
    const row = await nameRowBelow(page, href.split('#')[1]);
    check(
      words.length > 0 && words.every((w) => row.includes(w)),
      `the index link ${hrefs[i]} lands on the person it names`,
      `${JSON.stringify(row)} for ${JSON.stringify(words)}`,
    );
  }
}

async function checkFirstChart(page) {
  await page.goto(pageUrl('ped_001.html'));
  const rows = await checkColumns(page, 'chart 1');
  const stray = await page.evaluate(() =>
    [...document.querySelectorAll('pre *')].map((e) => e.tagName).filter((t) => t !== 'A'),
  );
  check(stray.length === 0, 'the chart holds no markup but its anchors and links', stray.join(' '));
  const text = await page.evaluate(() => document.querySelector('pre').textContent);
  for (const shown of ['Quay <Old Dock>', 'Smith & Sons Farm']) {
    check(text.includes(shown), `chart 1 shows the place "${shown}" as written`);
  }
  for (const shown of ['Page 1 of notes for chart no. 1', 'the parish books & the two', 'the kiln burned < 40']) {
    check(text.includes(shown), `the notes of chart 1 show "${shown}"`);
  }
  // The chart without its notes pages, as the README shows it.
  const ends = rows.flatMap((row) => row.boxes.map((b) => b.x + b.width));
  const lineHeight = rows[2].boxes[0].y - rows[1].boxes[0].y;
  await page.screenshot({
    path: screenshotPath,
    clip: {
      x: 0,
      y: 0,
      width: Math.ceil(Math.max(...ends) + 24),
      height: Math.floor(rows[CHART_ROWS - 1].boxes[0].y + lineHeight + 2),
    },
  });
  check(statSync(screenshotPath).size > 10000, `screenshot of chart 1 saved as ${screenshotPath}`);
}

const profile = mkdtempSync(join(tmpdir(), 'pedchart-chromium-'));
const isRoot = process.getuid?.() === 0;
let context;
try {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: !isRoot,
    args: [
      '--headless',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...(isRoot ? ['--no-sandbox'] : []),
    ],
    viewport: { width: 900, height: 2000 },
    timeout: 60000,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  page.setDefaultTimeout(20000);
  await checkFirstChart(page);
  await page.setViewportSize({ width: 900, height: 700 });
  await checkContinuation(page);
  await checkReference(page);
  await checkIndex(page);
} catch (error) {
  check(false, 'the browser run', error.stack ?? String(error));
} finally {
  await context?.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
