// The page's cases in Debian's Chromium, over CDP.
import { forgeCases } from './forge_cases.mjs';
import { pageCases } from './page_cases.mjs';
import { browsersWanted } from './support.mjs';

if (browsersWanted().includes('chromium')) {
  pageCases('chromium');
  forgeCases('chromium');
}
