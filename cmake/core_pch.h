#pragma once
// The precompiled header of the layers below the screens: Qt Core and the standard library only.
#include <QtCore>
#include <memory>
#include <optional>
#include <string>
#include <vector>
