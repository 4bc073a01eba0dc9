#pragma once

// The soap layer is one shared copy for the whole process; its API must stay
// visible even when included from code built with hidden visibility (the two
// product libraries link their contracts in that way).
#define SOAP_API __attribute__((visibility("default")))
