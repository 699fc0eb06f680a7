// The block classifier on processors without a routine of their own: the portable one.
#include "BlockClassifier.h"

std::vector<classify_block_func>
block_classifiers()
{
	return {classify_portable};
}
