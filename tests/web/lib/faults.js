// What can happen to a file between the server and the browser: its
// faults (missing, short, cut, other bytes) and its compression.
"use strict";
const zlib = require("node:zlib");

// How a file can go wrong on its way, by the file's name in options.faults:
// "missing" (404), "short" (cut on the server: half of it, with that length
// announced), "cut" (in transit: the whole length announced, half sent and
// the connection closed), or a Buffer sent in its place. encode gives the
// bytes as the server sends them (compressed or not) and their headers
async function sendFault(res, fault, body, type, encode) {
  if (fault === "missing") {
    res.writeHead(404).end();
    return;
  }
  const { bytes, headers } = encode(
    Buffer.isBuffer(fault) ? fault : fault === "short" ? body.subarray(0, body.length >> 1) : body,
  );
  const sent = fault === "cut" ? bytes.subarray(0, bytes.length >> 1) : bytes;
  res.writeHead(200, {
    "Content-Type": type,
    "Content-Length": bytes.length,
    "Cache-Control": "no-store",
    ...headers,
  });
  if (fault !== "cut") {
    res.end(sent);
    return;
  }
  res.write(sent);
  await new Promise((r) => setTimeout(r, 200));
  res.socket.destroy();
}

// The compressions a server may send its files in, as a portal's may
const compressors = { gzip: zlib.gzipSync, br: zlib.brotliCompressSync };

// A file's bytes as sent for a request: compressed in the encoding asked
// for where the browser accepts it, as they are otherwise
function encoder(req, encoding) {
  const accepted = (req.headers["accept-encoding"] || "")
    .split(",")
    .map((e) => e.trim().split(";")[0]);
  if (!encoding || !accepted.includes(encoding)) return (bytes) => ({ bytes, headers: {} });
  return (bytes) => ({
    bytes: compressors[encoding](bytes),
    headers: { "Content-Encoding": encoding, Vary: "Accept-Encoding" },
  });
}

module.exports = { sendFault, encoder };
