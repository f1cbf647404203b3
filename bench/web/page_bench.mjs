// The browser build's figures: what a tablet downloads (compressed as a server sends
// it, against a 20 MB budget), the time from opening the page to a usable first screen
// (the loading screen's Play button) with an empty cache and again from the service
// worker's, and the time each frame of a first match race (countdown to finish) costs the page, against the
// 16.7 ms of a frame at 60 a second.
//   node bench/web/page_bench.mjs [SITE_DIR] [RUNS]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { Launch } from "../../tests/web/devtools.mjs";
import { ServePage, kChromium, kChromiumArgs } from "../../tests/web/static_server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, "../../build/web"));
const runs = Number(process.argv[3] || 3);

let total = 0;
for (const f of fs.readdirSync(site).filter((f) => !f.endsWith(".svg")).sort()) {
  const bytes = fs.readFileSync(path.join(site, f));
  const gz = zlib.gzipSync(bytes, {level: 9}).length;
  total += gz;
  console.log(`download ${f}: ${(bytes.length / 1048576).toFixed(2)} MB, ${(gz / 1048576).toFixed(2)} MB compressed`);
}
console.log(`download in all: ${(total / 1048576).toFixed(2)} MB compressed (${(100 * total / (20 * 1048576)).toFixed(0)} % of 20 MB)`);

const server = await ServePage(site);
const browser = await Launch(kChromium, kChromiumArgs);
const percentile = (xs, p) => xs.slice().sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(p * xs.length))];
try {
  for (let run = 1; run <= runs; run++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 540, height: 960});
    const lines = [];
    page.on("console", (m) => lines.push({text: m.text(), at: Date.now()}));
    const until = async (pattern) => {
      for (let i = 0; i < 1200; i++) {
        const hit = lines.find((l) => pattern.test(l.text));
        if (hit) return hit;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error("no line " + pattern);
    };
    // Empty cache, then the service worker's copy.
    let started = Date.now();
    await page.goto(`${server.origin}/index.html?trace=1`);
    const cold = (await until(/^procedure: ProcedureOnceAgain$/)).at - started;
    await page.evaluate(() => navigator.serviceWorker.ready);
    lines.length = 0;
    started = Date.now();
    await page.reload();
    const warm = (await until(/^procedure: ProcedureOnceAgain$/)).at - started;
    // The first race, one frame per animation frame of the browser.
    lines.length = 0;
    await page.goto(`${server.origin}/index.html?seed=0&trace=1&input=tests/first-race.txt`);
    await until(/^ended: /);
    const frameOf = (state) => Number((lines.find((l) => l.text.endsWith(": state " + state))?.text || "").split(/[ :]/)[1]);
    const from = frameOf("StartGame"), to = frameOf("CompleteSuccess");
    const ms = (await page.evaluate(() => Module.frameMs)).slice(from, to);
    const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
    console.log(`run ${run}: first screen after ${(cold / 1000).toFixed(2)} s (empty cache), ` +
                `${(warm / 1000).toFixed(2)} s (service worker); race frames ${from}-${to}: ` +
                `mean ${mean.toFixed(2)} ms, median ${percentile(ms, 0.5).toFixed(2)} ms, ` +
                `95th ${percentile(ms, 0.95).toFixed(2)} ms, worst ${Math.max(...ms).toFixed(2)} ms ` +
                `(${(100 * mean / (1000 / 60)).toFixed(0)} % of a 60 Hz frame)`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
