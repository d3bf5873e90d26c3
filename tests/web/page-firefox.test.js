// The page's keyboard, links and copies, own files and audit in Debian's firefox-esr,
// driven through WebDriver BiDi. The phone cases stay chromium's: BiDi cannot make the page a
// touch screen's (no coarse pointer, no hover: none).
'use strict';

process.env.ZARNOBEL_BROWSER = 'firefox';
require('./keyboard.test.js');
require('./links.test.js');
require('./ownfile.test.js');
require('./audit.test.js');
