#include "framework/U_PreviewXE.h"
