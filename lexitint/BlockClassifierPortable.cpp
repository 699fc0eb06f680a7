// The block classifier on processors without a routine of their own: the portable one.
#include "BlockClassifier.h"

classify_block_func
accelerated_block_classifier()
{
	return nullptr;
}
