#!/usr/bin/env python3
"""The zentaro client in a window, measured over a stretch of seconds: its CPU time as a share of one core, its
wakeups a second (context switches of all its threads), its threads (by name) and its resident memory, on the login
view (a blinking caret, nobody typing), on the main menu (nobody touching it) and during a Ludo game (a windowed
player and a headless one against the development server). The window lives on an X server without a screen (Xvfb,
on a display number it picks itself). The renderer is the one the client chooses unless --renderer software.
Prints one JSON object per view.

usage: idle_cpu.py ZENTARO_BIN SERVER_URL [--seconds 10] [--renderer software|default] [--only login|menu|ludo]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def status_fields(path):
    out = {}
    try:
        with open(path) as f:
            for line in f:
                key, _, value = line.partition(":")
                out[key] = value.strip()
    except OSError:
        pass
    return out


def threads(pid):
    """Each thread's name and its context switches so far (voluntary and not)."""
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return out
    for tid in tids:
        fields = status_fields(f"/proc/{pid}/task/{tid}/status")
        if not fields:
            continue
        switches = int(fields.get("voluntary_ctxt_switches", 0)) + int(fields.get("nonvoluntary_ctxt_switches", 0))
        out[tid] = (fields.get("Name", "?"), switches)
    return out


def rss_mb(pid):
    value = status_fields(f"/proc/{pid}/status").get("VmRSS", "0 kB").split()[0]
    return int(value) / 1024.0


def request(url, body=None, token=None):
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(url, data=data, headers={"Content-Type": "application/json"})
    if token:
        req.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(req, timeout=10) as answer:
        return json.loads(answer.read())


def free_ludo_contest(server, phone):
    request(server + "/user/sendOtp", {"mobileNumber": phone})
    login = request(server + "/user/signup", {"mobileNumber": phone, "otp": 123456})
    token = login["data"]["accessToken"]
    for t in request(server + "/user/allTables", token=token)["data"]:
        if t.get("game") == "Ludo" and t.get("bet", 1) == 0 and t.get("isActive") and t.get("gameMode") == "Classic":
            return t["_id"]
    return None


class Client:
    """A zentaro process whose stderr is watched for scene lines."""

    def __init__(self, args, env):
        self.scenes = []
        self.proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stderr:
            if "Scene loaded: " in line:
                self.scenes.append(line.split("Scene loaded: ", 1)[1].strip())

    def wait_scene(self, name, limit):
        end = time.time() + limit
        while time.time() < end and self.proc.poll() is None:
            if name in self.scenes:
                return True
            time.sleep(0.1)
        return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()


def measure(view, client, seconds):
    pid = client.proc.pid
    cpu0, before = cpu_seconds(pid), threads(pid)
    time.sleep(seconds)
    cpu1, after = cpu_seconds(pid), threads(pid)
    switches = sum(s for tid, (_, s) in after.items()) - sum(s for tid, (_, s) in before.items() if tid in after)
    names = sorted(name for name, _ in after.values())
    return {"view": view, "cpu_percent": 100.0 * (cpu1 - cpu0) / seconds, "wakeups_per_s": switches / seconds,
            "threads": len(after), "thread_names": names, "rss_mb": rss_mb(pid), "seconds": seconds}


def start_xvfb():
    """An X server without a screen on a free display number of its own choosing."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write,))
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as f:
        while not number.endswith(b"\n"):
            chunk = f.read(1)
            if not chunk:
                break
            number += chunk
    return xvfb, ":" + number.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--renderer", default="default", choices=["software", "default"])
    parser.add_argument("--only", choices=["login", "menu", "ludo"])
    opts = parser.parse_args()
    server = opts.server.rstrip("/")

    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="zt-idle-cpu-")
    base = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", ZT_BOT_OTP="123456")
    base.pop("SDL_RENDER_DRIVER", None)
    if opts.renderer == "software":
        base["SDL_RENDER_DRIVER"] = "software"
    common = ["--server", server, "--probe", server + "/", "--verbose", "--size", "540x960"]
    stamp = int(time.time()) % 100000
    clients = []
    report = lambda figures: print(json.dumps(figures), flush=True)
    try:
        if opts.only in (None, "login"):
            login = Client([opts.binary, "--data-dir", os.path.join(work, "fresh")] + common, base)
            clients.append(login)
            if login.wait_scene("Login", 30):
                time.sleep(3)  # the view's arrival animations end; the phone field's caret blinks on
                report(measure("login view", login, opts.seconds))
            else:
                report({"view": "login view", "error": "the login view did not appear"})
            login.stop()
        if opts.only in (None, "menu"):
            data = os.path.join(work, "menu")
            signup = Client([opts.binary, "--headless", "--bot", "--phone", f"96{stamp:05d}001", "--data-dir", data,
                             "--seconds", "8"] + common, dict(base, SDL_VIDEODRIVER="dummy"))
            signup.wait_scene("MainMenu", 30)
            signup.stop()
            menu = Client([opts.binary, "--data-dir", data] + common, base)
            clients.append(menu)
            if menu.wait_scene("MainMenu", 30):
                time.sleep(3)  # the menu's arrival animations end
                report(measure("main menu", menu, opts.seconds))
            else:
                report({"view": "main menu", "error": "the main menu did not appear"})
            menu.stop()
        if opts.only in (None, "ludo"):
            contest = free_ludo_contest(server, f"96{stamp:05d}009")
            if not contest:
                report({"view": "Ludo game", "error": "no free Classic Ludo contest"})
                return 0
            players = []
            for seat in range(2):
                args = [opts.binary, "--bot", "--contest", contest, "--phone", f"96{stamp:05d}10{seat}",
                        "--data-dir", os.path.join(work, f"ludo{seat}")] + common
                env = base if seat == 0 else dict(base, SDL_VIDEODRIVER="dummy")
                if seat == 1:
                    args.append("--headless")
                players.append(Client(args, env))
            clients += players
            if players[0].wait_scene("GameScene", 90):
                time.sleep(4)  # past the board's reveal
                report(measure("Ludo game", players[0], opts.seconds))
            else:
                report({"view": "Ludo game", "error": "the game did not start"})
    finally:
        for c in clients:
            c.stop()
        xvfb.terminate()
    return 0


if __name__ == "__main__":
    sys.exit(main())
