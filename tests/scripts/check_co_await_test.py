"""scripts/check-co-await on small coroutines: the shapes it must refuse and those it must let
through (each is a function's body)."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-co-await")
loader = importlib.machinery.SourceFileLoader("check_co_await", SCRIPT)
check = importlib.util.module_from_spec(importlib.util.spec_from_loader("check_co_await", loader))
loader.exec_module(check)

REFUSED = [
    "f(co_await x, [p] {});",
    "auto server = std::make_shared<Server>(co_await asio::this_coro::executor, Tools([r] { return 1; }));",
    "asio::steady_timer timer(co_await asio::this_coro::executor, 1h);",
    "auto made = Made{co_await make()};",
    "co_return finish(co_await run());",
    "co_return 2 * co_await value;",
    "sum += co_await task.wait();",
    "a = b = co_await task.wait();",
    "std::string title = (co_await labels()).name;",
    "const bool raised = windows && co_await windows->activate();",
    "if (!co_await ready()) co_return;",
    "if (co_await role() == Role::bar) {}",
    "if (auto known = co_await where(); !known.empty()) {}",
    "while (auto element = co_await walk.next()) {}",
    "for (const auto& child : co_await children()) {}",
    "do {} while (co_await more());",
    "co_await run([p] { return *p; });",
    "co_await run(std::function<int()>(f));",
    "co_await send(request, {});",
    "co_await send(std::make_shared<int>(1));",
    "co_await send(std::string(name));",
    "co_await store.set(\"v\" + std::to_string(i));",
    "co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable);",
]

ALLOWED = [
    "co_await x;",
    "co_await std::move(answer);",
    "auto x = co_await f(a, *b, c.d, e[1]);",
    "const std::optional<std::vector<Answer>> items = co_await page(poll, \"refunds\");",
    "auto [status, text] = co_await ask();",
    "poll.state.last = co_await f();",
    "*locked = co_await f();",
    "co_return co_await dispatch(std::move(macro), std::move(trigger));",
    "if (ready) co_await f(); else co_await g();",
    "for (const auto& task : tasks) co_await task.wait();",
    "switch (k) { case Kind::a: co_await f(); break; default: x = co_await g(); }",
    "co_await (self->*check)();",
    "co_return co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(std::exception_ptr)>("
    "std::move(initiate), asio::use_awaitable);",
    "auto twice = [v]() mutable -> asio::awaitable<int> { const int given = co_await v; co_return given; };",
    "auto body = [] { return 1; }; co_await run(std::move(body));",
    "// f(co_await x, [p] {});\nconst char* text = \"g(co_await y)\";",
]


def faultsOf(body):
    words = [token for token, _ in check.tokens("asio::awaitable<void> g() {\n" + body + "\n}\n")]
    return check.faults(words)


class CheckCoAwait(unittest.TestCase):
    def test_refuses_a_co_await_that_shares_its_expression(self):
        for body in REFUSED:
            with self.subTest(body=body):
                self.assertTrue(faultsOf(body), "let through")

    def test_lets_a_co_await_of_its_own_through(self):
        for body in ALLOWED:
            with self.subTest(body=body):
                self.assertEqual(faultsOf(body), [])

    def test_fails_on_a_planted_file_and_names_its_line(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "planted.cpp"), "w") as planted:
                planted.write("asio::awaitable<void> g() {\n  co_await x;\n  f(co_await x, [p] {});\n}\n")
            with open(os.path.join(folder, "fine.h"), "w") as fine:
                fine.write("asio::awaitable<void> h() { co_await x; }\n")
            run = subprocess.run([sys.executable, SCRIPT, folder], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("planted.cpp:3: inside parentheses", run.stderr)
        self.assertNotIn("fine.h", run.stderr)


if __name__ == "__main__":
    unittest.main()
