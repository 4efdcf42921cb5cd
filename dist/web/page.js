// The page around the game: the picture's size, the keys the browser must leave to the game, the
// browser's storage (IndexedDB) behind the player's folder, screenshots as downloads, and
// replays given in the address, and the sound started at the first key or click that the
// browser takes for a gesture.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const notice = document.getElementById("notice");
  const PictureWidth = 640, PictureHeight = 480;
  // Replay files the game reads are at most this large; a larger one is refused before reading.
  const LargestReplayBytes = 4 << 20;

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    fitPicture();
  }

  // The largest whole multiple of the picture that fits the window beside the rest of the page.
  function fitPicture() {
    const keys = document.getElementById("keys");
    const below = keys.offsetHeight + (notice.hidden ? 0 : notice.offsetHeight) + 24;
    const fit = Math.min(window.innerWidth / PictureWidth, (window.innerHeight - below) / PictureHeight);
    const scale = Math.max(1, Math.floor(fit));
    canvas.style.width = PictureWidth * scale + "px";
    canvas.style.height = PictureHeight * scale + "px";
  }

  // SDL keeps the browser from the arrows, Tab, Backspace and the function keys, and Space from
  // scrolling; these are the game's too.
  const GameKeys = new Set(["Home", "End", "PageUp", "PageDown", "AltLeft", "AltRight", "Insert", "Escape"]);
  window.addEventListener("keydown", (event) => { if (GameKeys.has(event.code)) event.preventDefault(); }, true);
  window.addEventListener("keyup", (event) => { if (event.code.startsWith("Alt")) event.preventDefault(); }, true);

  // Browsers hold the sound back until a gesture. SDL asks for it at the first key or click only,
  // and a key that is no gesture to the browser (Escape, Alt or Shift alone) spends that, and the
  // game would stay silent; this asks again at each key and click until the sound plays.
  function startSound() {
    const sound = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.state === "suspended") sound.resume();
  }
  for (const type of ["keydown", "mousedown", "touchend"]) window.addEventListener(type, startSound, true);

  // Copies the player's folder into IndexedDB after a change; one copy at a time, and a change
  // that comes meanwhile is copied once that one is done.
  let persisting = false, again = false;
  function persist() {
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, (error) => {
      persisting = false;
      if (error) console.error("vantor: the browser's storage refused the files: " + error);
      if (again) { again = false; persist(); }
    });
  }

  function download(path) {
    const name = path.substring(path.lastIndexOf("/") + 1);
    const url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: "image/png" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function mountStorage() {
    FS.mkdir("/vantor");
    FS.mount(IDBFS, {}, "/vantor");
    addRunDependency("storage");
    FS.syncfs(true, (error) => {
      if (error) showNotice("The browser keeps nothing of this game here (" + error + "): choices are lost on reload.");
      removeRunDependency("storage");
    });
  }

  const query = new URLSearchParams(window.location.search);
  const args = [];
  if (["host", "join", "network"].some((name) => query.has(name))) args.push("--network");

  // A replay beside the page or at an address the page may fetch, read before the game starts.
  function fetchReplay() {
    const name = query.get("replay");
    if (!name) return;
    addRunDependency("replay");
    const done = () => removeRunDependency("replay");
    fetch(new URL(name, window.location.href))
      .then((response) => {
        if (!response.ok) throw new Error("the server answered " + response.status);
        const length = Number(response.headers.get("Content-Length") || 0);
        if (length > LargestReplayBytes) throw new Error("larger than a replay can be");
        return response.arrayBuffer();
      })
      .then((bytes) => {
        if (bytes.byteLength > LargestReplayBytes) throw new Error("larger than a replay can be");
        FS.writeFile("/replay.vantor", new Uint8Array(bytes));
        args.push("--replay", "/replay.vantor");
        done();
      })
      .catch((error) => {
        showNotice("The replay " + name + " cannot be played: " + error.message);
        done();
      });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountStorage, fetchReplay],
    postRun: [fitPicture],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    vantorStorageChanged: (path) => {
      if (path.endsWith(".png")) download(path);
      persist();
    },
    vantorNotice: showNotice,
    vantorEnded: () => showNotice("The game has ended; reload the page to play again."),
  };
  window.addEventListener("resize", fitPicture);
  // A tab that is closed or hidden keeps what it has written.
  document.addEventListener("visibilitychange", () => { if (document.hidden && window.FS) persist(); });
})();
