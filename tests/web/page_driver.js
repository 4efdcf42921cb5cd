// What the browser test and the page's benchmark share: a server for the page and the replays
// handed to it, Chromium with a profile of its own, the console watch, and the desktop's script
// driver run on a script in a folder with the delivered settings files.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

// Serves the page's folder, and the work folder's files under /fixtures/, on 127.0.0.1.
function serve(pageDir, work) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css" };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    const name = url.pathname === "/" ? "/index.html" : decodeURIComponent(url.pathname);
    const root = name.startsWith("/fixtures/") ? work : pageDir;
    const file = path.join(root, path.normalize(name.replace(/^\/fixtures/, "")));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Debian's Chromium, headless, keeping its storage in the work folder's profile, so that a second
// launch is the same browser restarted. VANTOR_CHROMIUM names another executable.
function openBrowser(work, executable = process.env.VANTOR_CHROMIUM || "/usr/bin/chromium") {
  return chromium.launchPersistentContext(path.join(work, "profile"), {
    executablePath: executable,
    headless: true,
    args: ["--no-sandbox"],
    viewport: { width: 1400, height: 1200 },
  });
}

// Keeps the console's lines; an error there, a page error or a failed request is a failure.
function watch(page, consoleLines, failures) {
  page.on("console", (message) => {
    consoleLines.push(`${message.type()}: ${message.text()}`);
    if (message.type() === "error") failures.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => failures.push(`page error: ${error.message}`));
  page.on("requestfailed", (request) => failures.push(`request failed: ${request.url()}`));
}

// Writes the script's lines into a new folder of the work folder beside the delivered settings
// files (the web build's copy, next to the page) and returns the folder.
function scriptFolder(work, pageDir, lines, name) {
  const folder = path.join(work, name);
  fs.mkdirSync(folder);
  for (const file of ["gamelogic.txt", "x_wing.txt", "tiefig.txt", "tiedef.txt"])
    fs.copyFileSync(path.join(pageDir, "..", "delivered", file), path.join(folder, file));
  fs.writeFileSync(path.join(folder, "script.txt"), lines.join("\n") + "\n");
  return folder;
}

// The script driver on the lines: what it printed, and its folder.
function desktop(scriptDriver, work, pageDir, lines, name) {
  const folder = scriptFolder(work, pageDir, lines, name);
  return { output: execFileSync(scriptDriver, ["script.txt"], { cwd: folder, encoding: "utf8" }), folder };
}

module.exports = { serve, openBrowser, watch, scriptFolder, desktop };
