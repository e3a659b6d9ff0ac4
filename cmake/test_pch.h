#pragma once
// The tests' and benches' precompiled header: the shared one and the test frameworks.
#include "pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtTest>
