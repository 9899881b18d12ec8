// The logic fixture is shared with the game-logic tests.
#include "../logic/TestLogic.cpp"
