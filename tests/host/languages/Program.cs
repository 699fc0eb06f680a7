// The program.
using System;

namespace Demo
{
	public static class Program
	{
		public static int Main(string[] args)
		{
			foreach (var arg in args) Console.WriteLine(arg);
			return args.Length > 0 ? 0 : 1;
		}
	}
}
