// Drives Debian's Chromium through its DevTools protocol over the pipe it opens on file
// descriptors 3 and 4 (--remote-debugging-pipe): no driver package, no socket. Only
// what the browser test and the browser benchmark use: pages in fresh profiles, their
// console, navigation, evaluation, taps and the offline switch.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

// Commands that get no answer within this long fail, rather than hang the run.
const kCommandSeconds = 120;

class Browser {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();  // id -> {resolve, reject, method}
    this.sessions = new Map();  // sessionId -> Page
    this.exited = false;
    let buffer = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.receive(message);
      }
    });
    child.on("exit", (code, signal) => {
      this.exited = true;
      for (const w of this.waiting.values()) w.reject(new Error(`the browser ended (${code ?? signal}) during ${w.method}`));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const w = this.waiting.get(message.id);
      if (!w) return;
      this.waiting.delete(message.id);
      clearTimeout(w.timer);
      if (message.error) w.reject(new Error(`${w.method}: ${message.error.message}`));
      else w.resolve(message.result);
      return;
    }
    const page = message.sessionId && this.sessions.get(message.sessionId);
    if (page) page.event(message.method, message.params || {});
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error(`the browser has ended before ${method}`));
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer within ${kCommandSeconds} s`));
      }, kCommandSeconds * 1000);
      this.waiting.set(id, {resolve, reject, method, timer});
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  async newPage(browserContextId = undefined) {
    const {targetId} = await this.send("Target.createTarget", {url: "about:blank", browserContextId});
    const {sessionId} = await this.send("Target.attachToTarget", {targetId, flatten: true});
    const page = new Page(this, sessionId);
    this.sessions.set(sessionId, page);
    for (const domain of ["Page", "Runtime", "Network"]) await page.send(`${domain}.enable`);
    return page;
  }

  // A profile of its own: an empty store, cache and service worker.
  async createBrowserContext() {
    const {browserContextId} = await this.send("Target.createBrowserContext");
    return {
      newPage: () => this.newPage(browserContextId),
      close: () => this.send("Target.disposeBrowserContext", {browserContextId}),
    };
  }

  async close() {
    if (!this.exited) {
      const ended = new Promise((r) => this.child.once("exit", r));
      await this.send("Browser.close").catch(() => {});
      const late = setTimeout(() => this.child.kill("SIGKILL"), 5000);
      await ended;
      clearTimeout(late);
    }
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.listeners = {console: [], pageerror: [], load: []};
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  event(method, params) {
    if (method === "Runtime.consoleAPICalled") {
      const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description ?? "")).join(" ");
      for (const f of this.listeners.console) f({text: () => text});
    } else if (method === "Runtime.exceptionThrown") {
      const d = params.exceptionDetails;
      const message = d.exception?.description ?? d.text;
      for (const f of this.listeners.pageerror) f({message});
    } else if (method === "Page.loadEventFired") {
      const waiting = this.listeners.load;
      this.listeners.load = [];
      for (const f of waiting) f();
    }
  }

  on(what, f) { this.listeners[what].push(f); }

  loaded() { return new Promise((r) => this.listeners.load.push(r)); }

  async goto(url) {
    const load = this.loaded();
    const {errorText} = await this.send("Page.navigate", {url});
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await load;
  }

  async reload() {
    const load = this.loaded();
    await this.send("Page.reload");
    await load;
  }

  setViewport({width, height}) {
    return this.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: 1, mobile: false});
  }

  setOfflineMode(offline) {
    return this.send("Network.emulateNetworkConditions",
                     {offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  }

  // Runs a function of no arguments in the page and answers its value (awaited if a promise).
  async evaluate(f) {
    const {result, exceptionDetails} =
        await this.send("Runtime.evaluate", {expression: `(${f})()`, awaitPromise: true, returnByValue: true});
    if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  async waitForFunction(f, {timeout = 30000} = {}) {
    const until = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(f)) return;
      if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${f}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  // A left click, as a finger's tap reaches the page.
  async click(x, y) {
    await this.send("Input.dispatchMouseEvent", {type: "mouseMoved", x, y});
    for (const type of ["mousePressed", "mouseReleased"])
      await this.send("Input.dispatchMouseEvent", {type, x, y, button: "left", buttons: 1, clickCount: 1});
  }
}

export async function Launch(executable, args) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pinyinrun-chromium-"));
  const child = spawn(executable, [...args, "--headless=new", "--remote-debugging-pipe", `--user-data-dir=${profile}`,
                                   "--no-first-run", "--no-default-browser-check", "about:blank"],
                      {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
  let said = "";
  child.stderr.on("data", (d) => { said = (said + d).slice(-2000); });
  const started = await new Promise((resolve) => {
    child.once("error", (e) => resolve(e));
    child.once("spawn", () => resolve(null));
  });
  if (started) throw new Error(`${executable} cannot be started: ${started.message}`);
  const browser = new Browser(child, profile);
  try {
    await browser.send("Browser.getVersion");
  } catch (e) {
    await browser.close();
    throw new Error(`${executable} does not answer on its DevTools pipe: ${e.message}; it said: ${said}`);
  }
  return browser;
}
