"""scripts/check-spacing on one-line views: the spacing and margins it must refuse and those it
must let through, each checked in a small repository of its own."""
import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-spacing")

REFUSED = [
    "layout->setSpacing(4);",
    "layout->setSpacing(-1);",
    "grid->setHorizontalSpacing(12);",
    "grid->setVerticalSpacing(10);",
    "layout->setContentsMargins(0, 10, 0, 0);",
    "layout->setContentsMargins(Kit::margins(0, 3));",
    "layout->addSpacing(Space::tiny * 2);",
    "layout->insertSpacing(1, Space::small);",
    "auto* row = Kit::row(this, 6);",
    "new FlowLayout(chips, 5);",
    "const QMargins inset(0, 3, 0, 0);",
    "QMargins inset{2, 2, 2, 2};",
    "return QMargins(1, 0, 0, 0);",
    "painter.drawRect(rect - QMarginsF(0.5, 0.5, 0.5, 0.5));",
]

ALLOWED = [
    "layout->setSpacing(0);",
    "layout->setContentsMargins(0, 0, 0, 0);",
    "layout->setContentsMargins(Kit::margins(Space::large));",
    "layout->setContentsMargins(Space::wide, 0, Space::wide, Space::roomy);",
    "auto* row = Kit::row(this, Space::close);",
    "QMargins inset = layout->contentsMargins();",
    "return QMargins{};",
    "label->setFixedWidth(260);",
]


def check(line, path="app/gui/view.cpp"):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(SCRIPT, os.path.join(root, "scripts", "check-spacing"))
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as view:
            view.write(line + "\n")
        subprocess.run(["git", "init", "-q", root], check=True)
        return subprocess.run([os.path.join(root, "scripts", "check-spacing")], capture_output=True, text=True)


class CheckSpacing(unittest.TestCase):
    def test_numbers_given_as_room_are_refused(self):
        for line in REFUSED:
            with self.subTest(line=line):
                result = check(line)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(line, result.stdout)

    def test_steps_none_and_other_sizes_pass(self):
        for line in ALLOWED:
            with self.subTest(line=line):
                result = check(line)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_theme_names_the_steps_themselves(self):
        self.assertEqual(check("inline constexpr QMargins around(4, 4, 4, 4);", "app/gui/theme/metrics.h").returncode, 0)


if __name__ == "__main__":
    unittest.main()
