// The real Japanese input method (IBus + Mozc) for end-to-end tests, started
// once per test file on the tests' X display by scripts/input_method.sh.
// A program launched with `inputMethod.launchOptions()` starts inside the
// input method's user namespace with the IBus module loaded; keys typed with
// xdotool then go through Mozc exactly as a user's would.
//
//   const ime = await startInputMethod();          // beforeAll
//   const app = await launchApp(ime.launchOptions());
//   await typeRomaji("nihongo"); await pressKeys("space"); await pressKeys("Return");
//   await ime.stop();                               // afterAll
import { execFile } from "node:child_process";
import { chmodSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { type LaunchOptions, makeTempDir, repoRoot } from "./harness";

const run = promisify(execFile);
const SCRIPT = join(repoRoot, "scripts/input_method.sh");

export interface InputMethod {
  // What launchApp needs to start the program with the input method.
  launchOptions(extra?: LaunchOptions): LaunchOptions;
  stop(): Promise<void>;
}

// The client's environment as the start script wrote it ("export A=b C=d").
function readClientEnv(file: string): Record<string, string> {
  const env: Record<string, string> = {};
  for (const line of readFileSync(file, "utf8").split("\n")) {
    for (const [, name, value] of line.matchAll(/([A-Z_]+)=('[^']*'|\S+)/g)) env[name] = value.replace(/^'|'$/g, "");
  }
  // The program keeps the tests' display and its own session bus; the
  // daemon is reached through its address.
  delete env.DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  return env;
}

export async function startInputMethod(): Promise<InputMethod> {
  const dir = makeTempDir("velora-e2e-ime-");
  try {
    // Half a minute is usual on a busy machine: the engine loads Mozc.
    await run(SCRIPT, ["start", dir], { timeout: 150_000 });
  } catch (error) {
    const { stderr = "", killed = false } = error as { stderr?: string; killed?: boolean };
    const daemonLog = (() => {
      try {
        return readFileSync(join(dir, "ibus.log"), "utf8");
      } catch {
        return "(no ibus log)";
      }
    })();
    await run(SCRIPT, ["stop", dir]).catch(() => undefined);
    throw new Error(`the input method did not start${killed ? " within 150 s" : ""}: ${stderr}\n${daemonLog}`);
  }
  const env = readClientEnv(join(dir, "env.sh"));
  return {
    launchOptions: (extra = {}) => ({
      ...extra,
      env: { ...env, ...extra.env },
      // The driver starts this script, which enters the namespace and
      // becomes the program (same name, same process).
      wrapProgram: (binary) => {
        const wrapper = join(dir, "velora-md-in-session");
        writeFileSync(wrapper, `#!/bin/sh\nexec "${join(dir, "ns")}" "${binary}" "$@"\n`);
        chmodSync(wrapper, 0o755);
        return wrapper;
      },
    }),
    stop: async () => {
      await run(SCRIPT, ["stop", dir]).catch(() => undefined);
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
