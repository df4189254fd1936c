#pragma once

class QWidget;

// The USB key pair that every page working with the key runs: a mount with
// a second attempt that tells the rider when the key cannot be reached, and
// an unmount that logs a failure. Pages pair every successful mount with an
// unmount; after a failed one they leave the key alone.

// 0 when the key is mounted afterwards; -1 (after a 4 s notice over the
// page) when it is not.
int montaChiavettaConAvviso(QWidget* pagina);
// The system's text of the unmount is logged after a failure, or after
// every unmount with conMessaggio (the pages that always log it).
void smontaChiavettaConLog(bool conMessaggio = false);
