// Serves a built page on a loopback port, with the input scripts of tests/web under
// /tests/, for the browser test and the browser benchmark.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const types = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
               ".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".png": "image/png",
               ".txt": "text/plain; charset=utf-8", ".data": "application/octet-stream", ".svg": "image/svg+xml"};

export async function ServePage(site) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    const file = path.normalize(url.pathname.startsWith("/tests/") ? path.join(here, url.pathname.slice(7))
                                : path.join(site, url.pathname === "/" ? "index.html" : url.pathname));
    if (!file.startsWith(here + path.sep) && !file.startsWith(site + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"}).end(body);
    });
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return {origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close()};
}

// Debian's chromium, headless, with WebGL 2 drawn by SwiftShader on the processor.
export const kChromiumArgs = ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
                              "--autoplay-policy=no-user-gesture-required"];
export const kChromium = process.env.CHROMIUM || "/usr/bin/chromium";
