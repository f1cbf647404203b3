// Plays the browser build in Debian's headless Chromium: a new player's first match
// race by taps and keys from an input script, the result read from the trace on the
// console, then a reload that must find the won level in the store, and a reload
// offline that the service worker must answer.
//   node tests/web/web_page_test.mjs SITE_DIR [SCREENSHOT_DIR]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { Launch } from "./devtools.mjs";
import { ServePage, kChromium, kChromiumArgs } from "./static_server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, "../../build/web"));
const shots = process.argv[3] ? path.resolve(process.argv[3]) : "";
const server = await ServePage(site);
const origin = server.origin;

let passed = 0, failed = 0;
const check = (ok, what, detail = "") => {
  if (ok) passed++; else failed++;
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${ok || !detail ? "" : " (" + detail + ")"}`);
};

const browser = await Launch(kChromium, kChromiumArgs);
const page = await browser.newPage();
await page.setViewport({width: 540, height: 960});
let lines = [];
page.on("console", (m) => lines.push(m.text()));
page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
const waitForLine = async (pattern, seconds) => {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line;
    await new Promise((r) => setTimeout(r, 100));
  }
  return null;
};

try {
  // 1. The first race, played by the script.
  const started = Date.now();
  await page.goto(`${origin}/index.html?seed=0&trace=1&input=tests/first-race.txt`);
  const home = await waitForLine(/^procedure: ProcedureOnceAgain$/, 60);
  check(home !== null, "the page boots to the home screen", lines.slice(-5).join(" | "));
  const timeToHome = (Date.now() - started) / 1000;
  const ended = await waitForLine(/^ended: /, 240);
  check(ended === "ended: 0", "the input script runs to its quit", ended || lines.slice(-5).join(" | "));
  const result = lines.find((l) => l.startsWith("result: "));
  check(/^result: mode 1 level 1 place 1 accuracy 100 /.test(result || ""), "the first match race is won by the script's keys",
        result || "no result line");
  check(lines.includes("state: CompleteSuccess"), "the race reports its success state");
  const audio = await page.evaluate(() => ({decoded: Module.audio.decoded, refused: Module.audio.refused}));
  check(audio.decoded > 0 && audio.refused === 0, "Web Audio decoded every sound the game loaded", JSON.stringify(audio));
  check(!lines.some((l) => /cannot be decoded|pageerror|abort/i.test(l)), "the page reported no error",
        lines.filter((l) => /cannot be decoded|pageerror|abort/i.test(l)).join(" | "));
  await page.waitForFunction(() => globalThis.pinyinrunSaves > 0 && !globalThis.pinyinrunSaving(), {timeout: 20000});
  if (shots) {
    fs.mkdirSync(shots, {recursive: true});
    const kept = await page.evaluate(() => globalThis.pinyinrunScreenshots);
    for (const [file, url] of Object.entries(kept))
      fs.writeFileSync(path.join(shots, path.basename(file)), Buffer.from(url.split(",")[1], "base64"));
  }

  // 2. A reload finds the won level in the store IndexedDB kept.
  lines = [];
  await page.goto(`${origin}/index.html?trace=1`);
  check(await waitForLine(/^procedure: ProcedureOnceAgain$/, 60) !== null, "the reloaded page boots to the home screen");
  const store = await page.evaluate(() => JSON.parse(FS.readFile("/data/settings.json", {encoding: "utf8"})));
  check(store.GameModeLevel1?.int === 2, "the store kept the next match level after the won first",
        JSON.stringify(store.GameModeLevel1));
  check(store.GameWinTimes?.int === 1, "the store kept the win", JSON.stringify(store.GameWinTimes));
  // A still screen asks for no frames: the count stops once its openings settle. The
  // loading screen's Play button keeps moving; once it can be tapped (where a child
  // would), the home screen behind it must come to rest.
  const settle = async () => {
    let drawn = -1;
    for (let i = 0; i < 20; i++) {
      await new Promise((r) => setTimeout(r, 500));
      const now = await page.evaluate(() => Module.framesDrawn);
      if (now === drawn) return {rested: true, drawn};
      drawn = now;
    }
    return {rested: false, drawn};
  };
  await new Promise((r) => setTimeout(r, 3000));
  await page.click(270, 750);
  const {rested, drawn} = await settle();
  check(rested, "the still home screen draws no frames", `${drawn} frames drawn`);

  // 3. Offline, the service worker answers the page and its files.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  lines = [];
  await page.reload();
  check(await waitForLine(/^procedure: ProcedureOnceAgain$/, 60) !== null, "the page plays offline after the first load",
        lines.slice(-3).join(" | "));
  await page.setOfflineMode(false);

  // The parents' corner for the screenshot set, behind its gate: the question comes
  // from the seed, so the script knows its answer. A fresh profile of the browser has
  // a fresh store.
  if (shots) {
    const fresh = await browser.createBrowserContext();
    const other = await fresh.newPage();
    await other.setViewport({width: 540, height: 960});
    const said = [];
    other.on("console", (m) => said.push(m.text()));
    await other.goto(`${origin}/index.html?seed=0&trace=1&input=tests/parents-corner.txt`);
    await other.waitForFunction(() => globalThis.pinyinrunScreenshots?.["web-parent-corner.png"], {timeout: 120000});
    const url = await other.evaluate(() => globalThis.pinyinrunScreenshots["web-parent-corner.png"]);
    fs.writeFileSync(path.join(shots, "web-parent-corner.png"), Buffer.from(url.split(",")[1], "base64"));
    await fresh.close();
  }

  // What a tablet downloads, compressed as a server sends it.
  let compressed = 0;
  for (const f of ["index.html", "pinyinrun.js", "pinyinrun.wasm", "pinyinrun.data", "manifest.webmanifest",
                   "service-worker.js", "icon-192.png", "icon-512.png"])
    compressed += zlib.gzipSync(fs.readFileSync(path.join(site, f)), {level: 9}).length;
  check(compressed < 20 * 1024 * 1024, "the download stays within 20 MB compressed", `${compressed} bytes`);
  console.log(`download: ${(compressed / 1048576).toFixed(2)} MB compressed; home screen after ${timeToHome.toFixed(1)} s`);
} catch (e) {
  check(false, "the browser test ran", e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
