// The page's frame against the desktop's, from one run: Chromium (headless, on one core) plays a
// round to its peak (both waves in flight, hunting two ships that cannot die, as
// bench/PeakRound.h has it) and measures 600 frames there: the rate it holds, the processor time
// of each turn of the game's loop (the game and its presenting into the canvas), and all the time
// the page's main thread worked (Chromium's TaskDuration: also the browser's own painting of the
// page, at its scale). The desktop's window game then shows the replay the page
// recorded in a 640 x 480 window under Xvfb (display VANTOR_BENCH_DISPLAY, :147 unless given;
// SDL's software renderer, as the page's) and is timed from /proc over the same frames; the script
// driver plays them too, for the game's frames without any presenting.
//   node frame_bench.js PAGE_DIR SCRIPT_DRIVER [CORE]   (the window game is vantor beside the driver)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawn } = require("child_process");
const driver = require("../../tests/web/page_driver");

const [pageDir, scriptDriver] = process.argv.slice(2, 4).map((argument) => path.resolve(argument));
const core = process.argv[4] || String(os.cpus().length - 1);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "vantor-web-bench-"));
const Sturdy = 1000000000;
// Both waves have come (frame 3505) and fired for 400 frames; then 600 are measured.
const PeakFrame = 3905, MeasuredFrames = 600;

// Frames the replay's lines hold up to the first line that is `mark`.
function framesUntil(lines, mark) {
  let frames = 0;
  for (const line of lines) {
    if (line === mark) return frames;
    const count = /^frames (\d+)$/.exec(line);
    if (count) frames += Number(count[1]);
  }
  throw new Error(`the replay has no line "${mark}"`);
}

// Processor seconds the script driver spends on the replay's lines up to `mark`: the least of
// five runs, as a busy machine only ever adds to it.
function desktopSeconds(lines, mark, name) {
  const folder = driver.scriptFolder(work, pageDir, lines.slice(0, lines.indexOf(mark) + 1), name);
  const runs = [];
  for (let run = 0; run < 5; ++run) {
    const times = execFileSync("bash", ["-c", '"$0" script.txt >/dev/null 2>&1 || exit 1; times', scriptDriver], { cwd: folder, encoding: "utf8" });
    const [user, system] = times.trim().split("\n").pop().split(/\s+/).map((t) => {
      const [, minutes, seconds] = /(\d+)m([\d.]+)s/.exec(t);
      return Number(minutes) * 60 + Number(seconds);
    });
    runs.push(user + system);
  }
  return Math.min(...runs);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Processor seconds a process has used (user and system), from /proc.
function cpuSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /, "").split(" ");
  return (Number(fields[11]) + Number(fields[12])) / 100;  // clock ticks, 100 a second on Linux
}

// The window game showing the replay from its start; processor time per frame between the two
// recorded frames, measured as the replay reaches them at 60 frames a second.
async function windowSeconds(lines, fromFrame, toFrame) {
  const display = process.env.VANTOR_BENCH_DISPLAY || ":147";
  const folder = driver.scriptFolder(work, pageDir, lines, "window");
  fs.renameSync(path.join(folder, "script.txt"), path.join(folder, "round.vantor"));
  const server = spawn("Xvfb", [display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"], { stdio: "ignore" });
  const socket = `/tmp/.X11-unix/X${display.slice(1)}`;
  try {
    for (let i = 0; !fs.existsSync(socket); ++i) {
      if (i > 200) throw new Error(`Xvfb did not start on ${display}`);
      await sleep(50);
    }
    const env = { ...process.env, DISPLAY: display, SDL_RENDER_DRIVER: "software", SDL_AUDIODRIVER: "dummy" };
    const game = spawn(path.join(path.dirname(scriptDriver), "vantor"), ["--replay", "round.vantor"], { cwd: folder, env, stdio: "ignore" });
    try {
      // The window has no manager to focus it, and the game's timer runs only while it has the focus.
      for (let i = 0; ; ++i) {
        try {
          execFileSync("xdotool", ["search", "--sync", "--name", "Vantor", "windowfocus"], { env, stdio: "ignore", timeout: 10000 });
          break;
        } catch (error) {
          if (i > 20) throw error;
          await sleep(200);
        }
      }
      const started = Date.now();
      const at = (frame) => sleep(Math.max(0, started + (frame * 1000) / 60 - Date.now()));
      await at(fromFrame);
      const before = cpuSeconds(game.pid);
      await at(toFrame);
      return (cpuSeconds(game.pid) - before) / (toFrame - fromFrame);
    } finally {
      game.kill();
    }
  } finally {
    server.kill();
  }
}

async function main() {
  // One core: the browser and everything it starts.
  const wrapper = path.join(work, "chromium-on-one-core");
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${core} ${process.env.VANTOR_CHROMIUM || "/usr/bin/chromium"} "$@"\n`, { mode: 0o755 });
  const server = await driver.serve(pageDir, work);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const context = await driver.openBrowser(work, wrapper);
  const page = context.pages()[0] || (await context.newPage());
  const consoleLines = [], failures = [];
  driver.watch(page, consoleLines, failures);
  const running = () => page.waitForSelector("body[data-running]", { timeout: 60000 });
  await page.goto(address);
  await running();
  // Ships nobody can shoot down, from the player's own settings file, read when the page starts.
  await page.evaluate((hitPoints) => new Promise((resolve) => {
    const lines = FS.readFile("/vantor/x_wing.txt", { encoding: "utf8" }).split("\r\n");
    lines[5] = String(hitPoints);
    FS.writeFile("/vantor/x_wing.txt", lines.join("\r\n"));
    FS.syncfs(false, resolve);
  }), Sturdy);
  await page.reload();
  await running();
  // Each turn of the loop timed; every turn at the peak runs one frame, or none when the browser's
  // animation frame came before the frame was due.
  await page.evaluate(() => {
    window.turns = 0;
    window.turnMs = 0;
    let start = 0;
    Module.preMainLoop = () => { start = performance.now(); };
    Module.postMainLoop = () => { window.turns += 1; window.turnMs += performance.now() - start; };
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const busySeconds = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((metric) => metric.name === "TaskDuration").value;
  await page.keyboard.down("Enter");
  await page.waitForTimeout(200);
  await page.keyboard.up("Enter");
  await page.waitForFunction((frames) => window.turns >= frames, PeakFrame, { timeout: 600000, polling: 100 });
  // B and N are no one's keys: they mark the measured frames in the replay.
  await page.keyboard.press("b");
  const before = { ...(await page.evaluate(() => ({ turns: window.turns, ms: window.turnMs }))), at: Date.now(), busy: await busySeconds() };
  await page.waitForFunction((frames) => window.turns >= frames, before.turns + MeasuredFrames, { timeout: 600000, polling: 100 });
  const after = { ms: await page.evaluate(() => window.turnMs), at: Date.now(), busy: await busySeconds() };
  await page.keyboard.press("n");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => {
    const folder = "/vantor/replays";
    const names = FS.analyzePath(folder).exists ? FS.readdir(folder).filter((n) => n.endsWith(".vantor")) : [];
    return names.length === 1 && /\nkeydown Escape\n/.test(FS.readFile(`${folder}/${names[0]}`, { encoding: "utf8" }));
  }, null, { timeout: 60000, polling: 100 });
  const replay = await page.evaluate(() => {
    const name = FS.readdir("/vantor/replays").find((n) => n.endsWith(".vantor"));
    return FS.readFile(`/vantor/replays/${name}`, { encoding: "utf8" });
  });
  await context.close();
  server.close();
  if (failures.length) throw new Error(failures.join("\n") + "\n" + consoleLines.join("\n"));

  const lines = replay.trimEnd().split("\n");
  const frames = framesUntil(lines, "keydown N") - framesUntil(lines, "keydown B");
  const pageMs = (after.ms - before.ms) / frames;
  const busyMs = ((after.busy - before.busy) * 1000) / frames;
  const fps = (frames * 1000) / (after.at - before.at);
  const scriptMs = ((desktopSeconds(lines, "keydown N", "to-n") - desktopSeconds(lines, "keydown B", "to-b")) * 1000) / frames;
  // A second in from each end, so the window's start-up and the replay's end stay out.
  const windowMs = (await windowSeconds(lines, framesUntil(lines, "keydown B") + 60, framesUntil(lines, "keydown N") - 60)) * 1000;
  console.log(`peak of a round, ${frames} frames, the page's browser on core ${core}:`);
  console.log(`  page:           ${fps.toFixed(1)} frames a second, ${pageMs.toFixed(3)} ms a frame (the loop's turns, presenting into the canvas included)`);
  console.log(`  page, all:      ${busyMs.toFixed(3)} ms a frame (the page's main thread, the browser's painting included)`);
  console.log(`  desktop window: ${windowMs.toFixed(3)} ms a frame (the window game's processor time, presenting included)`);
  console.log(`  script driver:  ${scriptMs.toFixed(3)} ms a frame (the same frames, nothing presented)`);
  console.log(`  page / desktop window: ${(pageMs / windowMs).toFixed(2)}`);
  fs.rmSync(work, { recursive: true, force: true });
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
