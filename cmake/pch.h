#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <memory>
#include <optional>
#include <string>
#include <vector>
