// A static file server on 127.0.0.1 for the browser tests: serves one folder
// (web/ by default, or LUMBO_WEB_ROOT such as the front-end output), sends the
// program's content-security policy with every document as the shell does,
// and answers 404 for anything outside the folder.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const defaultWebRoot = process.env.LUMBO_WEB_ROOT
  ? path.resolve(process.env.LUMBO_WEB_ROOT)
  : path.join(repoRoot, 'web');

// The shell's policy with the script-src it adds to served documents; a page
// that needs an inline script or eval breaks here as it would in the shell.
export const documentPolicy = [
  "default-src 'self'",
  "img-src 'self' data:",
  "style-src 'self' 'unsafe-inline'",
  "script-src 'self'",
].join('; ');

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
};

export async function startStaticServer(root = defaultWebRoot) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    requests.push(pathname);
    const file = path.join(root, path.normalize(pathname === '/' ? '/index.html' : pathname));
    const type = contentTypes[path.extname(file)];
    if (!file.startsWith(root + path.sep) || type === undefined) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      const headers = { 'Content-Type': type, 'X-Content-Type-Options': 'nosniff', 'Cache-Control': 'no-store' };
      if (file.endsWith('.html')) headers['Content-Security-Policy'] = documentPolicy;
      response.writeHead(200, headers).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    requests,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}
