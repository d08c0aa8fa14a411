// Boost.JSON's compiled part, once for the whole program.
#include <boost/json/src.hpp>
