"""scripts/check-layers over the project's own layers files and one scratch file: the includes
between the application object's rooms that it must refuse and those it must let through."""
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# (the scratch file, what it includes, whether check-layers lets it through)
CASES = [
    ("app/core/application/topics/scratch.cpp", "core/application/app_model.h", False),
    ("app/core/application/feeds/scratch.cpp", "core/application/topics/offers.h", False),
    ("app/core/scratch.cpp", "core/application/topics/session_state.h", False),
    ("app/core/application/topics/scratch.cpp", "core/application/feeds/macro_source.h", True),
    ("app/core/application/scratch.cpp", "core/application/topics/offers.h", True),
    ("app/core/main_window/scratch.cpp", "core/application/app_model.h", True),
]


def check(path, included):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(os.path.join(ROOT, "scripts", "check-layers"), os.path.join(root, "scripts"))
        for library in ("engine", "system", "app"):
            os.makedirs(os.path.join(root, library), exist_ok=True)
            shutil.copy(os.path.join(ROOT, library, "layers.txt"), os.path.join(root, library))
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as scratch:
            scratch.write('#include "%s"\n' % included)
        return subprocess.run([os.path.join(root, "scripts", "check-layers")], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_the_rooms_of_the_application_object(self):
        for path, included, allowed in CASES:
            with self.subTest(path=path, included=included):
                result = check(path, included)
                self.assertEqual(result.returncode, 0 if allowed else 1, result.stdout)
                if not allowed:
                    self.assertIn('%s:1 includes "%s"' % (path, included), result.stdout)


if __name__ == "__main__":
    unittest.main()
