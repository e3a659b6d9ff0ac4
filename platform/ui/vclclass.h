#pragma once

#include <QByteArray>
#include <QObject>

namespace ui {

/// The original class name of a component ("TSpeedButton", "TDBEdit", "TQuery", ...).
///
/// Every component of the screens layer, and every non-visual component that rules select by
/// class, carries its original class name, kept by object (no dynamic property: Qt's property
/// write costs more than the control's other set-up). Rules that select
/// by exact class compare vclClassName(); rules that test inheritance use inheritsVcl(), which
/// walks the class table below (so a TDBEdit "is an edit" because TDBEdit descends from
/// TCustomEdit there, whatever the C++ class tree looks like).
///
/// A component sets its name once, in its constructor, with setVclClass(this, "TX"); a subclass
/// sets its own after the base did. Classes not in the table are added with registerVclClass.

/// Sets the original class name of obj (overwrites the one a base class set).
void setVclClass(QObject *obj, const QByteArray &className);

/// The original class name of obj; empty for objects that do not carry one.
QByteArray vclClassName(const QObject *obj);

/// True when obj's class is ancestor or descends from it in the class table.
bool inheritsVcl(const QObject *obj, const QByteArray &ancestor);
bool inheritsVcl(const QObject *obj, const char *ancestor);

/// True when className is ancestor or descends from it.
bool vclClassInherits(const QByteArray &className, const QByteArray &ancestor);

/// The parent class of className in the table; empty for roots and unknown classes.
QByteArray vclParentClass(const QByteArray &className);

/// Adds (or replaces) a class of the table with its parent class.
void registerVclClass(const QByteArray &className, const QByteArray &parentClass);

/// Changes whenever the class table does: answers kept per class name (what a rule does to a
/// class) hold while it stays the same.
quint64 vclClassTableRevision();

namespace detail {
/// Drops obj's class name (a control calls it when it is destroyed).
void forgetVclClass(const QObject *obj);
} // namespace detail

} // namespace ui
