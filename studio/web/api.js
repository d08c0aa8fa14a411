// The program's HTTP interface, as the page calls it. The token comes in the
// page's address; the program set the cookie with it, and every request also
// names it in a header.
'use strict';

const TOKEN = new URLSearchParams(window.location.search).get('token') || '';

class ApiError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

// Firefox keeps a fetched Blob's bytes until a garbage collection that they
// do not bring on, so that every draft's pictures stay in memory; there an
// answer's picture is decoded from its bytes (an ArrayBuffer, which the
// collector counts). Chromium frees a Blob in time but holds an
// ImageDecoder's frames longer: there it decodes from the Blob.
const DECODE_FROM_BYTES = typeof ImageDecoder === 'function' && /\bFirefox\//.test(navigator.userAgent);

// An answer's picture as a bitmap of the page's own; whoever keeps it closes it.
async function pictureOf(response, type) {
  if (!DECODE_FROM_BYTES) return createImageBitmap(await response.blob());
  // The whole answer first: a decoder closed while it still reads a stream
  // rejects inside Firefox, where no handler of the page's can catch it.
  const decoder = new ImageDecoder({ data: await response.arrayBuffer(), type });
  // Closing a decoder rejects what it had yet to tell; decode() says enough.
  decoder.completed.catch(() => {});
  decoder.tracks.ready.catch(() => {});
  try {
    const { image } = await decoder.decode();
    try {
      return await createImageBitmap(image);
    } finally {
      image.close();
    }
  } finally {
    decoder.close();
  }
}

// Sends one request; resolves to the parsed JSON (or, for an image, its
// bitmap with the answer's headers: { image, headers }), rejects with an
// ApiError carrying the status and the program's message.
async function apiRequest(method, path, body) {
  // Nothing the program answers is read twice: no answer is kept in the
  // browser's cache (Firefox keeps even no-store answers in memory).
  const options = { method, headers: { 'X-Glyphstudio-Token': TOKEN }, credentials: 'same-origin', cache: 'no-store' };
  if (body !== undefined) {
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  let response;
  try {
    response = await fetch(path, options);
  } catch (failure) {
    throw new ApiError(0, 'Glyphstudio does not answer (has it ended?)');
  }
  const type = response.headers.get('Content-Type') || '';
  if (!response.ok) {
    let message = `${response.status} ${response.statusText}`;
    if (type.includes('json')) {
      try {
        const answer = await response.json();
        if (answer && typeof answer.error === 'string') message = answer.error;
      } catch (ignored) { /* the status says enough */ }
    }
    throw new ApiError(response.status, message);
  }
  if (type.startsWith('image/')) return { image: await pictureOf(response, type), headers: response.headers };
  return response.json();
}

const api = {
  folder: () => apiRequest('GET', 'api/folder'),
  table: (file) => apiRequest('GET', `api/table?file=${encodeURIComponent(file)}`),
  saveTable: (file, stamp, fonts) => apiRequest('POST', 'api/table', { file, stamp, fonts }),
  preview: (request) => apiRequest('POST', 'api/preview', withDraft(request)),
  // The folder's own dictionary, whatever draft is shown.
  previewOfFolder: (request) => apiRequest('POST', 'api/preview', request),
  gxt: (file) => apiRequest('GET', `api/gxt?file=${encodeURIComponent(file)}`),
  check: (request) => apiRequest('POST', 'api/check', withDraft(request)),
  suggest: (fonts, gap) => apiRequest('POST', 'api/suggest', withDraft({ fonts, gap })),
  readExecutable: (id) => apiRequest('POST', 'api/executable/read', { id }),
  writeExecutable: (id, fonts) => apiRequest('POST', 'api/executable/write', { id, fonts }),
  live: () => apiRequest('GET', 'api/live'),
  quit: () => apiRequest('POST', 'api/quit'),
  forge: (request) => apiRequest('POST', 'api/forge', request),
  saveDraft: (id, stamp) => apiRequest('POST', `api/draft/${id}/save`, { stamp }),
  textureUrl: (font) => `api/texture/${FONTS[font].key}.png`,
  draftTextureUrl: (id, font) => `api/draft/${id}/texture/${FONTS[font].key}.png`,
};

// Runs the latest of the requests it is given, one at a time: while one is
// in flight, a newer one replaces any that waits, so a drag never queues up
// requests and the last state is always drawn.
function latestWins(run) {
  let waiting = null;
  let busy = false;
  async function pump() {
    busy = true;
    while (waiting !== null) {
      const next = waiting;
      waiting = null;
      try {
        await run(next);
      } catch (failure) {
        console.warn(failure);
      }
    }
    busy = false;
  }
  return (request) => {
    waiting = request;
    if (!busy) pump();
  };
}
