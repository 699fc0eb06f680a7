/*
 * Wraps one value in a small template; main returns zero from a two-element vector.
 */
#include <vector>
namespace demo {
template <typename T> class Box {
public:
	explicit Box(T value) : fValue(value) {}
	T Get() const { return fValue; } // const member
private:
	T fValue;
};
} // namespace demo
int main() { std::vector<int> v{1, 2}; return (int)v.size() - 2; }
