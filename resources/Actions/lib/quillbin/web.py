"""HTTP for actions. urllib is imported on first use, so actions that never call the network do not
pay for it. The runner exports the proxies the application found; requests to this machine never go
through them. Same as web.rb."""

_LOOPBACK_HOSTS = {"localhost", "127.0.0.1", "::1"}


class HttpResponse:
    def __init__(self, status, body, headers):
        self.status = status
        self.body = body
        self.headers = headers

    @property
    def text(self):
        return self.body.decode("utf-8", "replace")


def request(url, disable_ssl_verify, method="GET", headers=None, body=None, timeout=60):
    import urllib.error
    import urllib.parse
    import urllib.request

    parsed = urllib.parse.urlsplit(url)
    if parsed.scheme not in ("http", "https"):
        raise ValueError("Not an HTTP address: %s" % url)
    handlers = []
    if parsed.hostname in _LOOPBACK_HOSTS:
        handlers.append(urllib.request.ProxyHandler({}))
    if parsed.scheme == "https" and disable_ssl_verify:
        import ssl

        handlers.append(urllib.request.HTTPSHandler(context=ssl._create_unverified_context()))
    opener = urllib.request.build_opener(*handlers)
    data = body.encode("utf-8") if isinstance(body, str) else body
    req = urllib.request.Request(url, data=data, headers=dict(headers or {}), method=method.upper())
    try:
        with opener.open(req, timeout=timeout) as response:
            return HttpResponse(response.status, response.read(), dict(response.headers.items()))
    except urllib.error.HTTPError as error:
        return HttpResponse(error.code, error.read(), dict(error.headers.items()))
