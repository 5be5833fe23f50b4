# Script mode: writes the bytes of IN as a C array SYMBOL (and SYMBOL_size) into OUT.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" body "${body}")
file(WRITE "${OUT}" "/* Generated from ${IN}; do not edit. */\n"
     "const unsigned char ${SYMBOL}[${size} + 1] = {\n${body}0};\n"
     "const unsigned long ${SYMBOL}_size = ${size};\n")
