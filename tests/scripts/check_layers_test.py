#!/usr/bin/env python3
"""scripts/check-layers on small trees: every way of writing a wrong-way use fails with the file, the line and
the rule, right-way uses and the system's own headers pass, and the allow list only shrinks."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

TABLE = """# folders
<!-- layers:begin -->
| Layer | Folder | May use | What it is |
|---|---|---|---|
| 0 | `platform` | | the engine |
| 1 | `core` | `platform` | the REST client |
| 1 | `net` | `platform` | the sockets |
| 2 | `lobby` | `core` `platform` | a screen |
| 2 | `wallet` | `core` `platform` | another screen |
| 3 | `ludo` | `lobby` `core` `platform` | a table |
| 3 | `ludo/rules` | `platform` | its rules |
| 4 | `bot` | `ludo` `lobby` `wallet` `core` `platform` | the built-in player |
<!-- layers:end -->
"""

# Files every tree has (relative to src/): one header in each folder.
BASE = {
    "platform/engine/Node.h": "#pragma once\n",
    "core/Api.h": '#pragma once\n#include "platform/engine/Node.h"\n',
    "lobby/Home.h": '#pragma once\n#include "core/Api.h"\n',
    "wallet/Money.h": '#pragma once\n#include "core/Api.h"\n',
    "ludo/Table.h": '#pragma once\n#include "lobby/Home.h"\n#include "rules/Board.h"\n',
    "ludo/rules/Board.h": '#pragma once\n#include "platform/engine/Node.h"\n',
    "net/Socket.h": "#pragma once\n",
    "bot/Bot.h": '#pragma once\n#include "ludo/Table.h"\n#include "wallet/Money.h"\n',
}


def run(extra_files, allow=None, arguments=()):
    with tempfile.TemporaryDirectory(prefix="zt-check-layers-") as root:
        files = dict(BASE)
        files.update(extra_files)
        os.makedirs(os.path.join(root, "src"))
        os.makedirs(os.path.join(root, "scripts"))
        with open(os.path.join(root, "src", "README.md"), "w") as f:
            f.write(TABLE)
        for relative, text in files.items():
            path = os.path.join(root, "src", relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        if allow is not None:
            with open(os.path.join(root, "scripts", "layers.allow"), "w") as f:
                f.write("# wrong-way uses still being removed\n" + allow)
        done = subprocess.run([sys.executable, CHECK, "--root", root, *arguments], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_the_tree_as_the_table_says_passes(self):
        # <net/if.h> is the system's header: src/net has no if.h, and lobby may not use net.
        code, out = run({"lobby/Sock.cpp": '#include <net/if.h>\n#include <vector>\n#include "Home.h"\n'})
        self.assertEqual(code, 0, out)
        self.assertIn("every include and link follows", out)

    def test_every_spelling_of_a_wrong_way_include_fails(self):
        cases = [
            # (file, text, what the message must say)
            ("ludo/Up.cpp", '#include "bot/Bot.h"\n',
             'src/ludo/Up.cpp:1: #include "bot/Bot.h": ludo (layer 3) may not use bot (layer 4)'),
            ("ludo/Angle.cpp", "#include <vector>\n#include <bot/Bot.h>\n",
             "src/ludo/Angle.cpp:2: #include <bot/Bot.h>: ludo (layer 3) may not use bot"),
            ("ludo/Up2.cpp", '#include "../bot/Bot.h"\n', 'src/ludo/Up2.cpp:1: #include "../bot/Bot.h": ludo'),
            ("ludo/Spaced.cpp", '  #  include   "bot/Bot.h"\n', "src/ludo/Spaced.cpp:1:"),
            # beside each other on one layer
            ("lobby/Side.h", '#include "wallet/Money.h"\n', "lobby (layer 2) may not use wallet (layer 2)"),
            # a subfolder's row is narrower than its parent's
            ("ludo/rules/Wide.cpp", '#include "lobby/Home.h"\n', "ludo/rules (layer 3) may not use lobby"),
            ("ludo/rules/Parent.cpp", '#include "ludo/Table.h"\n', "ludo/rules (layer 3) may not use ludo (layer 3)"),
            # a header that does not exist yet still names its folder
            ("core/Missing.cpp", '#include "lobby/NotYet.h"\n', "core (layer 1) may not use lobby"),
        ]
        for relative, text, expected in cases:
            with self.subTest(file=relative):
                code, out = run({relative: text})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)
                self.assertIn("1 wrong-way use(s)", out)

    def test_a_folder_without_a_row_fails(self):
        code, out = run({"misc/Helper.h": "#pragma once\n"})
        self.assertEqual(code, 1, out)
        self.assertIn("src/misc/Helper.h: its folder src/misc has no row in the layer table", out)

    def test_a_wrong_way_link_fails(self):
        cmake = {
            "core/CMakeLists.txt": "add_library(zt_core STATIC Api.cpp)\n"
                                   "# target_link_libraries(zt_core PUBLIC zt_lobby) in a comment is no use\n"
                                   "target_link_libraries(zt_core\n  PUBLIC zt_engine\n  PRIVATE zt_lobby)\n",
            "lobby/CMakeLists.txt": "add_library(zt_lobby STATIC Home.cpp)\ntarget_link_libraries(zt_lobby PUBLIC zt_core)\n",
            "platform/engine/CMakeLists.txt": "add_library(zt_engine STATIC Node.cpp)\n",
        }
        code, out = run(cmake)
        self.assertEqual(code, 1, out)
        self.assertIn("src/core/CMakeLists.txt:3: zt_core links zt_lobby: core (layer 1) may not use lobby", out)
        self.assertIn("1 wrong-way use(s)", out)

    def test_the_allow_list_only_shrinks(self):
        wrong = {"lobby/Side.h": '#include "wallet/Money.h"\n'}
        code, out = run(wrong, allow="src/lobby/Side.h: wallet/Money.h\n")
        self.assertEqual(code, 0, out)
        self.assertIn("1 allowed until removed", out)
        # The use is gone but its line stays: the line must go too.
        code, out = run({}, allow="src/lobby/Side.h:   wallet/Money.h\n")
        self.assertEqual(code, 1, out)
        self.assertIn("scripts/layers.allow:2: src/lobby/Side.h: wallet/Money.h: matches nothing any more", out)

    def test_the_graph_counts_uses_and_names_every_cycle(self):
        code, out = run({}, arguments=["--graph"])
        self.assertEqual(code, 0, out)
        self.assertIn("bot -> ludo (1), wallet (1)", out)
        self.assertIn("0 cycle(s)", out)
        # lobby and wallet use each other, and so do net and ludo: two groups, named whatever the table allows.
        code, out = run({"lobby/Side.h": '#include "wallet/Money.h"\n', "wallet/Back.h": '#include "lobby/Home.h"\n',
                         "net/Up.h": '#include "ludo/Table.h"\n', "ludo/Down.h": '#include "net/Socket.h"\n'},
                        arguments=["--graph"])
        self.assertEqual(code, 0, out)
        self.assertIn("cycle: lobby, wallet", out)
        self.assertIn("cycle: ludo, net", out)
        self.assertIn("2 cycle(s)", out)

    def test_a_broken_table_is_an_error_not_a_pass(self):
        for table, expected in [
            ("no table here\n", "no layer table"),
            ("<!-- layers:begin -->\n| 0 | `core` | `nowhere` | x |\n<!-- layers:end -->\n", "`nowhere`, which has no row"),
            ("<!-- layers:begin -->\n<!-- layers:end -->\n", "has no rows"),
        ]:
            with self.subTest(expected=expected), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "src"))
                with open(os.path.join(root, "src", "README.md"), "w") as f:
                    f.write(table)
                done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(expected, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
