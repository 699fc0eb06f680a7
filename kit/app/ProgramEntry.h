// Lets a shared-object image also run as a program: "one image, two uses".
//
// The image's one file that makes it runnable says, at namespace scope:
//
//     static int ImageMain(int argc, char** argv) { ... }
//     QUILLET_PROGRAM_ENTRY(ImageMain);
//
// and its target is built with quillet_runnable_image() (cmake/QuilletBuild.cmake), which
// names the program interpreter (QUILLET_PROGRAM_INTERPRETER) and makes
// quillet_program_start the image's entry point.
//
// Loaded with dlopen, the image is an ordinary shared object: the interpreter's path is only
// data and the entry point is never called. Started as a program, the kernel maps the
// interpreter named in the image's .interp section, which loads the image's libraries and
// jumps to quillet_program_start. The dynamic loader leaves the constructors of the program
// it started to the C library's start-up code, so the entry hands the process's stack to
// __libc_start_main exactly as an executable's own start code does: it runs the image's
// global constructors, calls the main function with argc and argv, and exits with its
// result after the destructors and atexit handlers.
#ifndef _PROGRAM_ENTRY_H
#define _PROGRAM_ENTRY_H

#ifndef QUILLET_PROGRAM_INTERPRETER
#error "build the image with quillet_runnable_image(), which names the program interpreter"
#endif

#if !defined(__x86_64__)
#error "the program entry is written for x86-64 only"
#endif

// The start code follows the x86-64 System V start-up ABI: the loader leaves argc at the top
// of the stack, argv and the environment after it, and the loader's finaliser in rdx. The
// frame pointer is cleared to end back traces, the stack is aligned to 16 bytes for the call,
// and __libc_start_main(main, argc, argv, init, fini, rtld_fini, stack_end) never returns.
// With init and fini null the C library runs the program's own constructor arrays.
#define QUILLET_PROGRAM_START_CODE                                                                 \
	".pushsection .text\n"                                                                         \
	".globl quillet_program_start\n"                                                               \
	".hidden quillet_program_start\n"                                                              \
	".type quillet_program_start, @function\n"                                                     \
	"quillet_program_start:\n"                                                                     \
	"\t.cfi_startproc\n"                                                                           \
	"\t.cfi_undefined rip\n"                                                                       \
	"\txorl %ebp, %ebp\n"                                                                          \
	"\tmovq %rdx, %r9\n"                                                                           \
	"\tpopq %rsi\n"                                                                                \
	"\tmovq %rsp, %rdx\n"                                                                          \
	"\tandq $-16, %rsp\n"                                                                          \
	"\tpushq %rax\n"                                                                               \
	"\tpushq %rsp\n"                                                                               \
	"\txorl %r8d, %r8d\n"                                                                          \
	"\txorl %ecx, %ecx\n"                                                                          \
	"\tleaq quillet_program_main(%rip), %rdi\n"                                                    \
	"\tcall *__libc_start_main@GOTPCREL(%rip)\n"                                                   \
	"\thlt\n"                                                                                      \
	"\t.cfi_endproc\n"                                                                             \
	".size quillet_program_start, . - quillet_program_start\n"                                     \
	".popsection\n"

#define QUILLET_PROGRAM_ENTRY(mainFunction)                                                        \
	extern "C" __attribute__((section(".interp"), used, visibility("hidden")))                     \
	const char quillet_program_interpreter[] = QUILLET_PROGRAM_INTERPRETER;                        \
	extern "C" __attribute__((used, visibility("hidden"))) int quillet_program_main(               \
	        int argc, char** argv, char**)                                                         \
	{                                                                                              \
		return mainFunction(argc, argv);                                                           \
	}                                                                                              \
	__asm__(QUILLET_PROGRAM_START_CODE)

#endif // _PROGRAM_ENTRY_H
