/*
 * Each body is empty, so messages and the path are dropped.
 */
#include "core/MyDebug.h"

MyDebug::MyDebug(const std::string&) {}

void MyDebug::dbg(std::string) {}
void MyDebug::dbg(QString) {}
void MyDebug::dbg(const char*) {}
void MyDebug::dbg(std::exception) {}
void MyDebug::close() {}
