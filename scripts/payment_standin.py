"""A stand-in for Paddle's REST API (api.paddle.com) over HTTPS, for scripts/check-payments.
It accepts one key and refuses every other as Paddle does (401), lists the payments made on it
as Paddle's events, and logs each request's path and whose key it carried ("accepted",
"refused" or "none"), never a key itself.
  payment_standin.py CERT KEY_FILE ACCEPTED_KEY FOLDER
A payment is made by writing its amount, in cents, to FOLDER/payment; requests are logged to
FOLDER/requests.log. Serves on port 443 of 127.0.0.1 until stopped."""
import datetime
import http.server
import json
import pathlib
import ssl
import sys

cert, private_key, accepted, folder = sys.argv[1], sys.argv[2], sys.argv[3], pathlib.Path(sys.argv[4])


def events():
    """The payments made so far: one completed transaction when FOLDER/payment exists."""
    made = folder / "payment"
    if not made.exists():
        return []
    when = datetime.datetime.fromtimestamp(made.stat().st_mtime, datetime.timezone.utc)
    return [{
        "event_id": "evt_check_1",
        "event_type": "transaction.completed",
        "occurred_at": when.strftime("%Y-%m-%dT%H:%M:%S.%fZ"),
        "data": {"customer_id": "", "currency_code": "USD",
                 "details": {"totals": {"total": made.read_text().strip()},
                             "line_items": [{"product": {"name": "Check Pro"}}]}},
    }]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        given = self.headers.get("Authorization", "")
        whose = "none" if not given else "accepted" if given == "Bearer " + accepted else "refused"
        path = self.path.split("?")[0]
        with open(folder / "requests.log", "a") as log:
            log.write(f"{path} {whose}\n")
        if whose != "accepted":
            self.answer(401, {"error": {"type": "request_error", "code": "authentication_malformed"}})
        elif path == "/events":
            self.answer(200, {"data": events(), "meta": {"pagination": {"has_more": False}}})
        else:
            self.answer(404, {"error": {"type": "request_error", "code": "not_found"}})

    def answer(self, status, body):
        text = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        self.wfile.write(text)

    def log_message(self, *arguments):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 443), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, private_key)
server.socket = context.wrap_socket(server.socket, server_side=True)
(folder / "ready").touch()
server.serve_forever()
