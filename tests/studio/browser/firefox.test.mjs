// The page's cases in Debian's Firefox ESR, over WebDriver BiDi.
import { forgeCases } from './forge_cases.mjs';
import { intentCases } from './intent_cases.mjs';
import { pageCases } from './page_cases.mjs';
import { textCases } from './text_cases.mjs';
import { translatorCases } from './translator_cases.mjs';
import { browsersWanted } from './support.mjs';

if (browsersWanted().includes('firefox')) {
  pageCases('firefox');
  intentCases('firefox');
  textCases('firefox');
  translatorCases('firefox');
  forgeCases('firefox');
}
