// GTA III text files as the tests need them: a TKEY chunk of entries sorted
// by key, a TDAT chunk of 16-bit strings ending in 0.
import fs from 'node:fs';

// entries: { KEY: text or [codes] }; a text's characters are taken as codes.
export function gxtBytes(entries) {
  const keys = Object.keys(entries).sort();
  const strings = [];
  const offsets = [];
  let size = 0;
  for (const key of keys) {
    const value = entries[key];
    const codes = Array.isArray(value) ? value : Array.from(value, (c) => c.charCodeAt(0));
    const string = Buffer.alloc(2 * (codes.length + 1));
    codes.forEach((code, i) => string.writeUInt16LE(code, 2 * i));
    offsets.push(size);
    strings.push(string);
    size += string.length;
  }
  const tkey = Buffer.alloc(12 * keys.length);
  keys.forEach((key, i) => {
    tkey.writeUInt32LE(offsets[i], 12 * i);
    tkey.write(key, 12 * i + 4, 8, 'latin1');
  });
  const header = (tag, length) => {
    const bytes = Buffer.alloc(8);
    bytes.write(tag, 0, 4, 'latin1');
    bytes.writeUInt32LE(length, 4);
    return bytes;
  };
  const tdat = Buffer.concat(strings);
  return Buffer.concat([header('TKEY', tkey.length), tkey, header('TDAT', tdat.length), tdat]);
}

export function writeGxt(file, entries) {
  fs.writeFileSync(file, gxtBytes(entries));
}
