// Writes the bytes of a WebAssembly file as a script that sets
// VarlockWasm to a string of them, one character a byte, escaped only where
// a script in an HTML page needs it. Unlike base64, gzip compresses such a
// string almost as well as the bytes themselves.
//
//   node embed_wasm.js IN.wasm OUT.js
'use strict';
const fs = require('fs');

const [input, output] = process.argv.slice(2);
const bytes = fs.readFileSync(input);
const escapes = { 0x0a: '\\n', 0x0d: '\\r', 0x22: '\\"', 0x3c: '\\x3c', 0x5c: '\\\\' };
const parts = [];
for (const byte of bytes) {
  // A digit after \0 would read as an octal escape.
  if (byte === 0) parts.push('\\x00');
  else parts.push(escapes[byte] || String.fromCharCode(byte));
}
fs.writeFileSync(output, `var VarlockWasm = "${parts.join('')}";\n`, 'utf8');
