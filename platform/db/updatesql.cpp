#include "updatesql.h"
