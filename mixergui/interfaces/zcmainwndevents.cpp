/*
 * Constructs the signal object under its parent; moc supplies signal bodies.
 */
#include "zcmainwndevents.h"

ZCMainWndEvents::ZCMainWndEvents(QObject* parent) : QObject(parent) {}

ZCMainWndEvents::~ZCMainWndEvents() = default;
