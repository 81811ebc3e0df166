#pragma once

// What the App library shows the programs that load it; everything else binds inside it.
#define ZORVIK_APP_EXPORT __attribute__((visibility("default")))
