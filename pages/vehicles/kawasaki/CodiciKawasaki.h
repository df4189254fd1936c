#pragma once

// The Kawasaki ECU's error codes as the diagnosis pages name them: the
// 2011-2015 table, or the 2016 one (more codes, one text of its own). Null
// for a code the table does not list. The texts are marked for translation
// in the context of the page that shows them.
const char* testoCodiceKawasaki(int codice, bool dal2016);
