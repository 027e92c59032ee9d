// Opens the pages of a pedchart run in headless Chromium and checks them as a reader
// sees them: the chart rows keep their columns in a monospace font, a continuation
// link lands on position 1 of its chart, a reference link and index links land on
// their anchors, and the first chart is saved as a screenshot. Given the pages of the
// same run with the living kept private (-P), it checks that those show nothing of a
// living person but his surname, and keep their columns. The example's letters that
// code page 437 lacks (Bjørg, Søren: its database is UTF-8) show on their charts,
// which keep their columns.
//   node chart_check.mjs PAGES_FOLDER CHROMIUM SCREENSHOT.png [PRIVATE_PAGES_FOLDER]
// Prints one "ok"/"not ok" line per check and ends with status 1 if any failed.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, report, withBrowser } from './browser_session.mjs';

const [pagesDir, chromiumPath, screenshotPath, privateDir] = process.argv.slice(2).map((a) => resolve(a));
const CHART_ROWS = 108;

const pageUrl = (name, dir = pagesDir) => pathToFileURL(join(dir, name)).href;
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

// The name column of each position, by position index.
const NAME_COLUMNS = [2, 8, 8, 14, 14, 14, 14, 20, 20, 20, 20, 20, 20, 20, 20];

// The text of a chart page's <pre>: its rows, and the notes pages after the form feed.
async function chartText(page, dir, name) {
  await page.goto(pageUrl(name, dir));
  const text = await page.evaluate(() => document.querySelector('pre').textContent);
  const chartEnd = text.indexOf('\f');
  return { rows: text.slice(0, chartEnd).split('\n'), notes: text.slice(chartEnd), all: text };
}

// What a person shows in his block of the open chart: name and the dated lines.
function blockTexts(rows, nameRow, column, lines) {
  const texts = [];
  for (let r = nameRow + 1; r <= nameRow + lines; r++) texts.push((rows[r] ?? '').slice(column + 6).trim());
  return texts;
}

// Every living person on the private pages (a block whose name begins with "Living"):
// his block shows his surname and nothing else, his given names and his dates appear
// nowhere in the chart, and his notes nowhere in the page. (Notes of people who are
// shown are printed as written, even where they name someone living.)
async function checkPrivacy(page) {
  const charts = readdirSync(privateDir).filter((f) => /^ped_\d{3,}\.html$/.test(f)).sort();
  let living = 0;
  for (const chart of charts) {
    const open = await chartText(page, pagesDir, chart);
    const closed = await chartText(page, privateDir, chart);
    const anchorRows = await page.evaluate(() =>
      [...document.querySelectorAll('pre a[name]')].map((a) => {
        const range = document.createRange();
        range.setStart(document.querySelector('pre'), 0);
        range.setEndBefore(a);
        return { name: a.getAttribute('name'), row: range.toString().split('\n').length - 1 };
      }),
    );
    const closedChart = closed.rows.join('\n');
    for (const { name, row } of anchorRows) {
      const position = Number(name.slice(4));
      const column = NAME_COLUMNS[position - 1];
      const shown = closed.rows[row + 1].slice(column).replace(/ ->$/, '');
      if (!shown.startsWith('Living ') || closed.rows[row + 3].includes('This person is the same')) continue;
      living++;
      const lines = position === 1 || position % 2 === 0 ? 6 : 4;
      const where = `${chart} position ${position}`;
      check(
        blockTexts(closed.rows, row + 1, column, lines).every((t) => t === ''),
        `${where}: the living person's block shows no date or place`,
      );
      const surname = shown.slice('Living '.length).trim();
      const openName = open.rows[row + 1].slice(column).replace(/ ->$/, '');
      const given = openName.slice(0, openName.lastIndexOf(` ${surname}`));
      const dates = blockTexts(open.rows, row + 1, column, lines).filter((t, i) => i % 2 === 0 && t !== '');
      const inChart = [given, ...dates].filter((t) => t !== '' && closedChart.includes(t));
      check(inChart.length === 0, `${where}: the chart shows neither given names nor dates of ${JSON.stringify(shown)}`, JSON.stringify(inChart));
      const notes = [];
      const heading = open.notes.indexOf(`${openName} [${position}]`);
      if (heading >= 0) {
        const block = open.notes.slice(heading).split('\n').slice(1);
        const end = block.findIndex((line) => /\[\d+\]/.test(line) || line.startsWith('\f'));
        for (const line of block.slice(0, end < 0 ? block.length : end)) {
          if (line.trim().length > 12) notes.push(line.trim());
        }
      }
      const leaked = notes.filter((t) => closed.all.includes(t));
      check(leaked.length === 0, `${where}: none of the notes of ${JSON.stringify(shown)} appears`, JSON.stringify(leaked));
    }
  }
  check(living > 0, 'the private pages show living people', `${living}`);
  const index = await (async () => {
    await page.goto(pageUrl('ped_ndx.html', privateDir));
    return page.evaluate(() => document.querySelector('pre').textContent.split('\n'));
  })();
  const livingLines = index.filter((line) => / Living +\d/.test(line));
  check(
    livingLines.length > 0 && livingLines.every((line) => /Living +\d+ *$/.test(line)),
    'the index shows the living without dates',
    JSON.stringify(livingLines.slice(0, 3)),
  );
  await page.goto(pageUrl('ped_001.html', privateDir));
  await checkColumns(page, 'private chart 1');
}

// The charts of Bjørg Fenwick and Søren Bronstad show them as the file writes them.
async function checkLettersOfTheFile(page) {
  const charts = readdirSync(pagesDir).filter((name) => /^ped_\d+\.html$/.test(name));
  for (const name of ['Bjørg Fenwick', 'Søren Bronstad']) {
    const chart = charts.find((file) => readFileSync(join(pagesDir, file), 'utf8').includes(name));
    if (!check(chart !== undefined, `${name} is on a chart`)) continue;
    await page.goto(pageUrl(chart));
    const text = await page.evaluate(() => document.querySelector('pre').textContent);
    check(text.includes(name), `${chart} shows ${name}`);
    await checkColumns(page, chart);
  }
}

await withBrowser(chromiumPath, { viewport: { width: 900, height: 2000 } }, async (page) => {
  await checkFirstChart(page);
  await checkLettersOfTheFile(page);
  await page.setViewportSize({ width: 900, height: 700 });
  await checkContinuation(page);
  await checkReference(page);
  await checkIndex(page);
  if (privateDir) await checkPrivacy(page);
});
process.exit(report());
