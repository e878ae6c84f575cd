#!/usr/bin/env python3
"""Idle CPU of the zentaro client in a window: the process's CPU time over a stretch of seconds, as a share of one
core, on the main menu (nobody touching it) and during a Ludo game (a windowed player and a headless one against
the development server). The window lives on an X server without a screen (Xvfb). Prints one line per figure.

usage: idle_cpu.py ZENTARO_BIN SERVER_URL [--seconds 10] [--display :96] [--renderer software|default]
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


def measure(client, seconds):
    start = cpu_seconds(client.proc.pid)
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(client.proc.pid) - start) / seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--display", default=":96")
    parser.add_argument("--renderer", default="software", choices=["software", "default"])
    parser.add_argument("--only", choices=["menu", "ludo"])
    opts = parser.parse_args()
    server = opts.server.rstrip("/")

    xvfb = subprocess.Popen(["Xvfb", opts.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    work = tempfile.mkdtemp(prefix="zt-idle-cpu-")
    base = dict(os.environ, DISPLAY=opts.display, SDL_AUDIODRIVER="dummy", ZT_BOT_OTP="123456")
    if opts.renderer == "software":
        base["SDL_RENDER_DRIVER"] = "software"
    common = ["--server", server, "--probe", server + "/", "--verbose", "--size", "540x960"]
    stamp = int(time.time()) % 100000
    clients = []
    try:
        if opts.only in (None, "menu"):
            data = os.path.join(work, "menu")
            login = Client([opts.binary, "--headless", "--bot", "--phone", f"96{stamp:05d}001", "--data-dir", data,
                            "--seconds", "8"] + common, dict(base, SDL_VIDEODRIVER="dummy"))
            login.wait_scene("MainMenu", 30)
            login.stop()
            menu = Client([opts.binary, "--data-dir", data] + common, base)
            clients.append(menu)
            if menu.wait_scene("MainMenu", 30):
                time.sleep(3)  # the menu's arrival animations end
                print(f"idle CPU, main menu in a 540x960 window ({opts.renderer} renderer): "
                      f"{measure(menu, opts.seconds):.2f} % of a core over {opts.seconds:g} s")
            else:
                print("idle CPU, main menu: n/a (the main menu did not appear)")
            menu.stop()
        if opts.only in (None, "ludo"):
            contest = free_ludo_contest(server, f"96{stamp:05d}009")
            if not contest:
                print("CPU during a Ludo game: n/a (no free Classic Ludo contest)")
                return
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
                print(f"CPU during a Ludo game, 540x960 window ({opts.renderer} renderer): "
                      f"{measure(players[0], opts.seconds):.2f} % of a core over {opts.seconds:g} s")
            else:
                print("CPU during a Ludo game: n/a (the game did not start)")
    finally:
        for c in clients:
            c.stop()
        xvfb.terminate()


if __name__ == "__main__":
    sys.exit(main())
