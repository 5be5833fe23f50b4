// Declares a byte array that cmake/embed.cmake compiled into the program.
#pragma once

#define LUMORA_EMBEDDED(symbol)                         \
    extern "C" const unsigned char symbol[];            \
    extern "C" const unsigned long symbol##_size
