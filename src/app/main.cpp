/*
 * Hands the whole program to run_app.
 */
#include "lib/app.h"

int main() { lumbo::run_app(); }
