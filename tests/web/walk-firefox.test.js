// The walk of walk.test.js in Debian's firefox-esr, driven through WebDriver BiDi.
'use strict';

process.env.ZARNOBEL_BROWSER = 'firefox';
require('./walk.test.js');
