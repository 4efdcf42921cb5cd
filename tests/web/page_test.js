// The page in Debian's Chromium: it loads and shows the menu with the sound held back, Alt alone
// leaves the focus and the game's keys as they were, a held Return starts a round and the sound,
// both players' keys fly their ships, F5 leaves the page in place and toggles the sound, F11 stays
// in the page, F12 downloads a screenshot, Tab gives the console's box the keys and leaves the
// browser's focus where it was, a key bound with F10 is there after a reload and a browser
// restart, a replay link ends on the picture the desktop's script driver makes of the same
// replay, and a pad's Start starts a round.
//   node page_test.js PAGE_DIR SCRIPT_DRIVER
// A failed load or a JavaScript error fails the test with the browser's console output.
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const driver = require("./page_driver");

const [pageDir, scriptDriver] = process.argv.slice(2).map((argument) => path.resolve(argument));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "vantor-web-"));
const consoleLines = [];
const failures = [];
// Long enough for a loaded machine; every wait below ends at the event it waits for.
const WaitMs = 60000;

const openBrowser = () => driver.openBrowser(work);
const watch = (page) => driver.watch(page, consoleLines, failures);
const desktop = (lines, name) => driver.desktop(scriptDriver, work, pageDir, lines, name);

async function load(page, address) {
  const response = await page.goto(address);
  assert.ok(response && response.ok(), `the page did not load: ${address}`);
  await page.waitForSelector("body[data-running]", { timeout: WaitMs });
}

const readFile = (page, name) =>
  page.evaluate((file) => (FS.analyzePath(file).exists ? FS.readFile(file, { encoding: "utf8" }) : ""), name);
const listReplays = (page) =>
  page.evaluate(() => (FS.analyzePath("/vantor/replays").exists ? FS.readdir("/vantor/replays") : []).filter((n) => n.endsWith(".vantor")));

// Playwright lends the page a user gesture with every evaluate, and a gesture lets the sound
// start. Until a key has started it, the page is read through the protocol without one: the
// expression's value, or its promise's.
async function gestureFree(page) {
  const session = await page.context().newCDPSession(page);
  return async (expression) => {
    const { result, exceptionDetails } = await session.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
    return result.value;
  };
}
// An expression whose promise holds once the page's condition does, checking every 50 ms.
const untilInPage = (what, condition) => `new Promise((resolve, reject) => {
  const start = performance.now();
  const check = () => (${condition}) ? resolve(true)
    : performance.now() - start > ${WaitMs} ? reject(new Error("timed out waiting for ${what}")) : setTimeout(check, 50);
  check();
})`;
const soundState = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'missing'";
// The key events the window saw, the last of each key first, as "type defaultPrevented".
const keysSeen = (key) => `keysSeen.filter((e) => e.key === "${key}").map((e) => e.type + " " + e.defaultPrevented)`;
// Where the keyboard is: the document has the focus and nothing in it took it.
const focusKept = "document.hasFocus() && document.activeElement === document.body";

// The canvas's pixels as RGB rows, top to bottom.
async function canvasPixels(page, evaluate = (read) => page.evaluate(read)) {
  const data = await evaluate(() => {
    const canvas = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    copy.getContext("2d").drawImage(canvas, 0, 0);
    const rgba = copy.getContext("2d").getImageData(0, 0, copy.width, copy.height).data;
    let text = "";
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: copy.width, height: copy.height, rgb: btoa(text) };
  });
  return { width: data.width, height: data.height, rgb: Buffer.from(data.rgb, "base64") };
}

// A Windows bitmap of 24 or 32 bits, as the script driver's `shot` writes it, as RGB rows.
function readBitmap(file) {
  const bytes = fs.readFileSync(file);
  const offset = bytes.readUInt32LE(10), width = bytes.readInt32LE(18), rawHeight = bytes.readInt32LE(22);
  const bits = bytes.readUInt16LE(28), height = Math.abs(rawHeight);
  const stride = Math.ceil((width * bits) / 32) * 4;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const row = offset + (rawHeight > 0 ? height - 1 - y : y) * stride;
    for (let x = 0; x < width; ++x) {
      const at = row + (x * bits) / 8;
      rgb.set([bytes[at + 2], bytes[at + 1], bytes[at]], (y * width + x) * 3);
    }
  }
  return { width, height, rgb };
}

// Waits until the condition holds, checking each animation frame's worth of time.
async function until(page, what, condition) {
  const start = Date.now();
  for (;;) {
    if (await condition()) return;
    if (Date.now() - start > WaitMs) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

async function hold(page, keys, ms) {
  for (const key of keys) await page.keyboard.down(key);
  await page.waitForTimeout(ms);
  for (const key of keys) await page.keyboard.up(key);
}

async function main() {
  const server = await driver.serve(pageDir, work);
  const address = `http://127.0.0.1:${server.address().port}/`;
  let context = await openBrowser();
  let page = context.pages()[0] || (await context.newPage());
  watch(page);
  try {
    // What the browser makes of the keys: each key event the window sees, kept to be read after
    // the page's and SDL's handlers have had it.
    await page.addInitScript(() => {
      window.keysSeen = [];
      for (const type of ["keydown", "keyup"]) window.addEventListener(type, (event) => keysSeen.unshift(event), true);
    });
    const response = await page.goto(address);
    assert.ok(response && response.ok(), `the page did not load: ${address}`);
    const quietly = await gestureFree(page);
    await quietly(untilInPage("the page to run", "document.body.hasAttribute('data-running')"));
    // Without a key Chromium holds the sound back: what follows shows a key starting it.
    assert.strictEqual(await quietly(soundState), "suspended", "the sound is not held back before the first key");
    // The menu: its title glows red above the middle.
    await until(page, "the menu", async () => {
      const { rgb } = await canvasPixels(page, (read) => quietly(`(${read})()`));
      for (let y = 100; y < 200; ++y) for (let x = 200; x < 440; ++x) if (rgb[(y * 640 + x) * 3] > 100) return true;
      return false;
    });
    const style = await quietly("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]");
    assert.deepStrictEqual(style.slice(0, 2), [640, 480], "the canvas holds the picture at its own size");
    assert.ok(style[2] % 640 === 0 && style[3] / style[2] === 0.75, `the canvas is shown at a whole multiple: ${style}`);

    // Alt alone is no gesture to the browser and must not be its menu key either: both its events
    // are kept from the browser and the focus stays. The sound is still held back, which spent
    // SDL's one request for it.
    await hold(page, ["Alt"], 150);
    assert.deepStrictEqual(await quietly(keysSeen("Alt")), ["keyup true", "keydown true"], "the browser had Alt");
    assert.ok(await quietly(focusKept), "Alt took the focus from the page");
    assert.strictEqual(await quietly(soundState), "suspended", "Alt alone counted as a gesture");

    // A held Return starts a round, which the page records, not the full screen Alt+Enter would
    // be, had the game missed Alt's release; the sound starts with it. Both players fly, then
    // Escape ends the round.
    await hold(page, ["Enter"], 300);
    await quietly(untilInPage("the sound to start after a key", `(${soundState}) === "running"`));
    await until(page, "a round to start", async () => (await listReplays(page)).length === 1);
    assert.ok(!(await page.evaluate(() => document.fullscreenElement)), "Return after Alt went full screen");
    await hold(page, ["ArrowUp", "w", "Space"], 1500);
    const before = page.url();
    let navigated = false;
    page.on("framenavigated", () => { navigated = true; });
    const soundBefore = await readFile(page, "/vantor/options.txt");
    await hold(page, ["F5"], 150);
    await until(page, "F5's choice to be saved", async () => (await readFile(page, "/vantor/options.txt")) !== soundBefore);
    assert.ok(!navigated && page.url() === before, "F5 left the page");
    assert.strictEqual(await page.evaluate(() => window.scrollY), 0, "the page scrolled");
    // F11 is the game's network screen (which says network games need the desktop game), not the
    // browser's full screen; F11 again closes it.
    await hold(page, ["F11"], 150);
    assert.ok(!(await page.evaluate(() => document.fullscreenElement)), "F11 made the page full screen");
    await hold(page, ["F11"], 150);
    // F12's screenshot comes as a download, named as the desktop names it.
    const download = page.waitForEvent("download", { timeout: WaitMs });
    await hold(page, ["F12"], 150);
    assert.match((await download).suggestedFilename(), /^vantor-\d{8}-\d{6}(-\d+)?\.png$/);
    // Tab gives the console's box the keys: its lines "game logic", "save" and a value, entered,
    // write the settings files. The browser neither had Tab nor moved its focus.
    const saved = () => page.evaluate(() => FS.stat("/vantor/gamelogic.txt").mtime.getTime());
    const unsaved = await saved();
    await hold(page, ["Insert"], 150);
    await hold(page, ["Tab"], 150);
    assert.deepStrictEqual((await page.evaluate(keysSeen("Tab"))).slice(0, 2), ["keyup true", "keydown true"], "the browser had Tab");
    assert.ok(await page.evaluate(focusKept), "Tab moved the focus from the page");
    for (const line of ["game logic", "save", "1", ""]) {
      await page.keyboard.type(line);
      await hold(page, ["Enter"], 150);
    }
    await until(page, "the console's save", async () => (await saved()) !== unsaved);
    await hold(page, ["Escape"], 150);
    const [replayName] = await listReplays(page);
    await until(page, "the replay to be finished", async () => /\nkeydown Escape\n/.test(await readFile(page, `/vantor/replays/${replayName}`)));
    const replay = await readFile(page, `/vantor/replays/${replayName}`);

    // Both ships moved: the desktop's driver plays the page's replay and prints where they are.
    const lines = replay.trimEnd().split("\n");
    const start = lines.indexOf("start");
    const where = "print PlayerOneX PlayerOneY PlayerTwoX PlayerTwoY";
    const first = desktop([...lines.slice(0, start + 1), "frames 1", where], "first").output;
    const played = desktop([...lines, where], "played");
    const [a, b] = [first, played.output].map((text) => text.trim().split(/\s+/).slice(-4));
    assert.ok(a[0] !== b[0] || a[1] !== b[1], `player one did not fly: ${a} then ${b}`);
    assert.ok(a[2] !== b[2] || a[3] !== b[3], `player two did not fly: ${a} then ${b}`);

    // F10: player two's accelerate, the sixth control, gets the key I beside W.
    await hold(page, ["F10"], 150);
    for (let i = 0; i < 5; ++i) await hold(page, ["ArrowDown"], 150);
    await hold(page, ["Enter"], 150);
    await hold(page, ["i"], 150);
    await hold(page, ["F10"], 150);
    await until(page, "controls.txt", async () => /player2.accelerate W I/.test(await readFile(page, "/vantor/controls.txt")));
    // Written to IndexedDB before the page goes: wait until the copy there has it too.
    await page.waitForFunction(() => new Promise((resolve) => FS.syncfs(false, () => resolve(true))));
    await page.reload();
    await page.waitForSelector("body[data-running]", { timeout: WaitMs });
    assert.match(await readFile(page, "/vantor/controls.txt"), /player2.accelerate W I/, "the binding is gone after a reload");
    await context.close();
    context = await openBrowser();
    page = context.pages()[0] || (await context.newPage());
    watch(page);
    await load(page, address);
    assert.match(await readFile(page, "/vantor/controls.txt"), /player2.accelerate W I/, "the binding is gone after a restart");

    // A link to a file that is no replay says which line is wrong, and the game plays.
    fs.writeFileSync(path.join(work, "broken.vantor"), "start\nframes many\n");
    await load(page, `${address}?replay=fixtures/broken.vantor`);
    assert.ok(!(await page.isHidden("#notice")), "a broken replay shows no notice");
    assert.match(await page.textContent("#notice"), /line 2/, "the notice does not name the wrong line");

    // The replay as a link ends on the desktop's last picture. The round recorded here goes on
    // from the players' flight, both ships turning and firing, until the first wave has come and
    // fights them (its aim is the game's only floating point); Tab held plays it four times as
    // fast.
    const flown = lines.slice(0, lines.indexOf("keyup Space") + 1);
    const fixture = [...flown, "keydown Space", "keydown Q", "keydown Left", "keydown D", "frames 1750"];
    fs.writeFileSync(path.join(work, "round.vantor"), fixture.join("\n") + "\n");
    const last = desktop([...fixture, "print EnemiesAlive", "shot last.bmp"], "last");
    await load(page, `${address}?replay=fixtures/round.vantor`);
    await page.keyboard.down("Tab");
    await page.waitForSelector("body[data-replay-ended]", { timeout: WaitMs });
    await page.keyboard.up("Tab");
    const shown = await canvasPixels(page);
    const expected = readBitmap(path.join(last.folder, "last.bmp"));
    assert.deepStrictEqual([shown.width, shown.height], [expected.width, expected.height]);
    // The replay player's line over the top right corner is no part of the picture: its paper's
    // box is left out.
    const paper = [];
    for (let y = 0; y < 40; ++y)
      for (let x = 320; x < shown.width; ++x) {
        const at = (y * shown.width + x) * 3;
        if (shown.rgb[at] === 16 && shown.rgb[at + 1] === 16 && shown.rgb[at + 2] === 48) paper.push([x, y]);
      }
    assert.ok(paper.length > 0, "the replay shows no line over its corner");
    const left = Math.min(...paper.map(([x]) => x)), bottom = Math.max(...paper.map(([, y]) => y));
    let differing = 0;
    for (let i = 0; i < shown.rgb.length; i += 3) {
      const x = (i / 3) % shown.width, y = Math.floor(i / 3 / shown.width);
      if (!(x >= left && y <= bottom) && shown.rgb.compare(expected.rgb, i, i + 3, i, i + 3) !== 0) ++differing;
    }
    if (differing) fs.writeFileSync(path.join(work, "page.ppm"), Buffer.concat([Buffer.from(`P6 ${shown.width} ${shown.height} 255\n`), shown.rgb]));
    assert.strictEqual(differing, 0, `the replay's last picture differs from the desktop's in ${differing} pixels (the page's picture: ${work}/page.ppm)`);

    // A pad: Chromium offers no made-up one, so the page is handed one through the gamepad API
    // SDL reads (navigator.getGamepads), there as the page loads. Its Start, pressed at the menu,
    // starts a round.
    await page.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      window.testPad = { id: "Test pad", index: 0, connected: true, mapping: "standard", timestamp: 1, axes: [0, 0, 0, 0], buttons };
      navigator.getGamepads = () => [testPad];
    });
    await load(page, address);
    const roundsBefore = (await listReplays(page)).length;
    const setStart = (pressed) => page.evaluate((down) => {
      testPad.buttons[9] = { pressed: down, touched: down, value: down ? 1 : 0 };
      testPad.timestamp = performance.now();
    }, pressed);
    await setStart(true);
    await until(page, "the pad's Start to start a round", async () => (await listReplays(page)).length > roundsBefore);
    await setStart(false);
  } catch (error) {
    failures.push(error.stack || String(error));
  } finally {
    await context.close();
    server.close();
  }
  if (failures.length) {
    console.log("--- the browser's console:\n" + consoleLines.join("\n"));
    console.log("--- failures:\n" + failures.join("\n"));
    process.exit(1);
  }
  if (!process.env.VANTOR_KEEP) fs.rmSync(work, { recursive: true, force: true });
  console.log("the page passed: menu, sound held back, Alt, round, sound started, both players, F5, F11, F12, Tab, F10 kept, replay link, pad");
}

main();
